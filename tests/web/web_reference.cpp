// SPDX-License-Identifier: MIT
// Plays the game natively, as the browser test plays the web page with the
// same calendar seconds, and draws what the canvas must show at each step,
// with the same canvas code and the native renderer:
//
//   intro    the introduction box on the still black canvas
//   start    the approach scene after it
//   landing  the landing box after the fifteenth error (the climb off the track)
//   pairs    the pairs scene after it
//   last-pause  the pause in which F2 shows pair 15 (after typing pairs 0 to 14)
//   win      after typing pairs 0 to 14, F2 (which shows pair 15) and pair 15
//   error    the error box of an F3 whose file cannot be written, over the win
//
// and what F3 writes (pressed after the landing, with Esc after it). The
// game the phone test plays by taps goes on from the pairs scene:
//
//   helped   after F2 and its replay of all sixteen pairs
//   won      after typing the sixteen pairs: the greeting and the star
//   dealt    after F9 and its replay of the new deal
//
// and what F3 writes after it (string-dealt.txt).
//
//   web_reference SECONDS DIR
//       writes each frame as DIR/NAME.png and the export as DIR/string.txt;
//   web_reference SECONDS --altitude CANVAS.rgba [WIDTHxHEIGHT]
//       prints the plane's altitude when the canvas shows a frame of the
//       climb after Space exactly; else exits 1;
//   web_reference SECONDS --button NAME
//       prints the OK button of the box in frame NAME as x y width height
//       in canvas pixels;
//   web_reference SECONDS --compare NAME CANVAS.rgba PICTURES-DIR [WIDTHxHEIGHT]
//       compares the canvas's pixels (RGBA, as the page reads them) with the
//       frame NAME exactly: exit 0 when they are the same; else says how
//       they differ, keeps the actual, expected and difference pictures in
//       PICTURES-DIR (tests/support/frames.h) and exits 1;
//   A canvas of WIDTHxHEIGHT (its device pixels; the game's 596x505 where not
//   given) is compared with the frame as the game scales it to that size.
//   web_reference --timers
//       prints the intervals of Timer1, Timer2 and Timer3 in milliseconds,
//       for the page's test to reckon with the game's own figures.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../render/png.h"
#include "../support/frames.h"
#include "core/event_loop.h"
#include "core/form.h"
#include "core/keys.h"
#include "core/texts.h"
#include "draw/sharp_scale.h"
#include "game/game.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/web/canvas_window.h"

namespace {

using core::Time;
namespace vk = core::vk;

using harness::BoxShown;
using harness::Recording;

// A frame: the canvas, and the OK button of its box (empty if none).
struct Frame {
    draw::PixelBuffer pixels;
    draw::Rect ok;
};

// The canvas with the window showing `screen`, or black if not shown, and the box, if any.
Frame canvas(const core::Components& screen, bool shown, const BoxShown* box) {
    core::Form form;
    form.components = screen;
    platform::web::CanvasWindow window(form);
    if (shown) window.show();
    if (box) window.openBox(box->text, box->caption, draw::BoxStyle{box->error});
    return {window.pixels(), window.okButton()};
}

std::uint16_t keyOf(const std::string& symbol) {
    return static_cast<std::uint16_t>(symbol.at(0));
}

// The frames by name, and the export; nothing if the game did not go as
// the page's test plays it (a message says why).
struct Reference {
    std::vector<std::pair<std::string, Frame>> frames;
    std::string symbolFile;
    std::string dealtSymbolFile;  // the export after the new deal, in the game by taps
};

std::optional<Reference> play(std::int64_t seconds) {
    Reference r;
    core::Form form;
    Recording platform(form, seconds);
    game::Game game(form, platform);
    core::EventLoop loop(form, game, platform, platform);
    loop.create();
    if (platform.boxes.size() != 1) {
        std::fprintf(stderr, "no introduction box\n");
        return std::nullopt;
    }
    r.frames.emplace_back("intro", canvas(platform.boxes[0].under, false, &platform.boxes[0]));
    r.frames.emplace_back("start", canvas(form.components, true, nullptr));

    // Space, then the climb runs off the track until the fifteenth error lands the plane.
    // After it, each key is pressed once the game has nothing left to do.
    auto press = [&](std::uint16_t key) {
        platform.press(platform.now() + std::chrono::milliseconds(50), key);
        while (loop.step()) {
        }
    };
    platform.press(platform.now(), vk::Space);
    for (int steps = 0; platform.boxes.size() < 2 && steps < 1000000; ++steps) loop.step();
    if (platform.boxes.size() != 2 || game.state.errorCount != 15) {
        std::fprintf(stderr, "the flight did not end at the fifteenth error\n");
        return std::nullopt;
    }
    r.frames.emplace_back("landing", canvas(platform.boxes[1].under, true, &platform.boxes[1]));
    r.frames.emplace_back("pairs", canvas(form.components, true, nullptr));

    press(vk::F3);
    press(vk::Escape);
    const auto file = platform.files().find(std::string(core::texts::kSymbolFile));
    if (file == platform.files().end()) {
        std::fprintf(stderr, "F3 wrote nothing\n");
        return std::nullopt;
    }
    r.symbolFile = file->second;

    const game::StringList& symbols = *game.state.dealSymbolList;
    for (int m = 0; m < 15; ++m) {
        press(keyOf(symbols[static_cast<std::size_t>(2 * m)]));
        press(keyOf(symbols[static_cast<std::size_t>(2 * m + 1)]));
    }
    press(vk::F2);
    // The page's test types the last pair in this pause: until it ends, the
    // canvas shows the pair the help shows, and not yet what the keys do.
    r.frames.emplace_back("last-pause", canvas(platform.pauses.back().components, true, nullptr));
    press(keyOf(symbols[30]));
    press(keyOf(symbols[31]));
    if (!form.Label4().caption.starts_with("Frohe")) {
        std::fprintf(stderr, "the pairs did not win\n");
        return std::nullopt;
    }
    r.frames.emplace_back("win", canvas(form.components, true, nullptr));

    platform.setWritesFail(true);
    press(vk::F3);
    if (platform.boxes.size() != 3) {
        std::fprintf(stderr, "no error box\n");
        return std::nullopt;
    }
    r.frames.emplace_back("error", canvas(platform.boxes[2].under, true, &platform.boxes[2]));
    return r;
}

// The game the phone test plays by taps, from the pairs scene on: F2 with
// its whole replay, the sixteen pairs, F9, F3. Adds its frames and export to `r`.
bool playByTaps(std::int64_t seconds, Reference& r) {
    core::Form form;
    Recording platform(form, seconds);
    game::Game game(form, platform);
    core::EventLoop loop(form, game, platform, platform);
    loop.create();
    auto press = [&](std::uint16_t key) {
        platform.press(platform.now() + std::chrono::milliseconds(50), key);
        while (loop.step()) {
        }
    };
    platform.press(platform.now(), vk::Space);
    for (int steps = 0; platform.boxes.size() < 2 && steps < 1000000; ++steps) loop.step();
    if (platform.boxes.size() != 2) {
        std::fprintf(stderr, "the flight by taps did not land\n");
        return false;
    }
    while (loop.step()) {
    }
    press(vk::F2);
    r.frames.emplace_back("helped", canvas(form.components, true, nullptr));
    const game::StringList& symbols = *game.state.dealSymbolList;
    std::vector<std::uint16_t> pairs;
    for (std::size_t k = 0; k < 32; ++k) pairs.push_back(keyOf(symbols[k]));
    for (std::uint16_t key : pairs) press(key);
    if (!form.Label4().caption.starts_with("Frohe")) {
        std::fprintf(stderr, "the pairs typed by taps did not win\n");
        return false;
    }
    r.frames.emplace_back("won", canvas(form.components, true, nullptr));
    press(vk::F9);
    r.frames.emplace_back("dealt", canvas(form.components, true, nullptr));
    press(vk::F3);
    const auto file = platform.files().find(std::string(core::texts::kSymbolFile));
    if (file == platform.files().end()) {
        std::fprintf(stderr, "F3 after F9 wrote nothing\n");
        return false;
    }
    r.dealtSymbolFile = file->second;
    return true;
}

std::optional<Reference> reference(std::int64_t seconds) {
    std::optional<Reference> r = play(seconds);
    if (r && !playByTaps(seconds, *r)) return std::nullopt;
    return r;
}

// The climb after Space: the canvas at each altitude of the plane, from
// where it shows on the runway to `highest`.
std::vector<std::pair<int, draw::PixelBuffer>> climb(std::int64_t seconds, int highest) {
    std::vector<std::pair<int, draw::PixelBuffer>> frames;
    core::Form form;
    Recording platform(form, seconds);
    game::Game game(form, platform);
    core::EventLoop loop(form, game, platform, platform);
    loop.create();
    platform.press(platform.now(), vk::Space);
    for (int steps = 0; steps < 100000; ++steps) {
        loop.step();
        if (!form.ImageL().visible) continue;
        const int altitude = 400 - form.ImageL().top;
        if (!frames.empty() && frames.back().first == altitude) continue;
        frames.emplace_back(altitude, canvas(form.components, true, nullptr).pixels);
        if (altitude >= highest) break;
    }
    return frames;
}

// The canvas's RGBA bytes as the renderer's pixels.
std::optional<draw::PixelBuffer> readCanvas(const std::string& path, int width, int height) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return std::nullopt;
    }
    draw::PixelBuffer pixels(width, height);
    for (std::size_t i = 0; i < pixels.pixels.size(); ++i) {
        const auto byte = [&](std::size_t k) {
            return static_cast<unsigned char>(bytes[4 * i + k]);
        };
        pixels.pixels[i] = (std::uint32_t{byte(0)} << 16) | (std::uint32_t{byte(1)} << 8) | byte(2);
    }
    return pixels;
}

// The canvas's size from "WIDTHxHEIGHT"; `game`'s own for an empty text.
std::optional<std::pair<int, int>> canvasSize(const std::string& text,
                                              const draw::PixelBuffer& game) {
    if (text.empty()) return std::pair{game.width, game.height};
    int width = 0, height = 0;
    char x = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &width, &x, &height) != 3 || x != 'x' || width <= 0 ||
        height <= 0) {
        return std::nullopt;
    }
    return std::pair{width, height};
}

// The frame `game` as the page shows it on a canvas of `size`.
draw::PixelBuffer onCanvas(const draw::PixelBuffer& game, std::pair<int, int> size) {
    if (size.first == game.width && size.second == game.height) return game;
    return draw::SharpScale::fitting(game.width, game.height, size.first, size.second).scaled(game);
}

int compare(const Reference& r, const std::string& name, const std::string& canvasFile,
            const std::string& pictures, const std::string& sizeText) {
    for (const auto& [frame, drawn] : r.frames) {
        if (frame != name) continue;
        const auto size = canvasSize(sizeText, drawn.pixels);
        if (!size) {
            std::printf("%s is no canvas size\n", sizeText.c_str());
            return 2;
        }
        const draw::PixelBuffer expected = onCanvas(drawn.pixels, *size);
        const auto canvas = readCanvas(canvasFile, expected.width, expected.height);
        if (!canvas) {
            std::printf("%s does not hold a canvas of %dx%d\n", canvasFile.c_str(), expected.width,
                        expected.height);
            return 1;
        }
        const harness::Difference d = harness::differ(*canvas, expected);
        if (d.pixels == 0) return 0;
        std::filesystem::create_directories(pictures);
        std::printf("%s; %s\n", d.describe().c_str(),
                    harness::keepPictures(pictures, "canvas-" + name, *canvas, expected).c_str());
        return 1;
    }
    std::printf("no frame %s\n", name.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--timers") {
        std::printf("%d %d %d\n", core::kTimer1Ms, core::kTimer2Ms, core::kTimer3Ms);
        return 0;
    }
    const bool comparing = (argc == 6 || argc == 7) && std::string(argv[2]) == "--compare";
    const bool button = argc == 4 && std::string(argv[2]) == "--button";
    if ((argc == 4 || argc == 5) && std::string(argv[2]) == "--altitude") {
        int nearest = -1;
        long long fewest = 0;
        for (const auto& [altitude, frame] : climb(std::stoll(argv[1]), 300)) {
            const auto size = canvasSize(argc == 5 ? argv[4] : "", frame);
            if (!size) {
                std::printf("%s is no canvas size\n", argv[4]);
                return 2;
            }
            const draw::PixelBuffer expected = onCanvas(frame, *size);
            const auto seen = readCanvas(argv[3], expected.width, expected.height);
            if (!seen) break;
            const long long differing = harness::differ(*seen, expected).pixels;
            if (differing == 0) {
                std::printf("%d\n", altitude);
                return 0;
            }
            if (nearest < 0 || differing < fewest) {
                nearest = altitude;
                fewest = differing;
            }
        }
        if (nearest < 0) {
            std::printf("the canvas is not a picture of the game's size\n");
        } else {
            std::printf(
                "the canvas shows no frame of the climb; the nearest is altitude %d, %lld "
                "pixels apart\n",
                nearest, fewest);
        }
        return 1;
    }
    if (argc != 3 && !comparing && !button) {
        std::fprintf(stderr,
                     "usage: %s SECONDS DIR | SECONDS --compare NAME CANVAS.rgba PICTURES-DIR "
                     "[WxH] | SECONDS --altitude CANVAS.rgba [WxH] | SECONDS --button NAME | "
                     "--timers\n",
                     argv[0]);
        return 2;
    }
    const std::optional<Reference> r = reference(std::stoll(argv[1]));
    if (!r) return 1;
    if (comparing) return compare(*r, argv[3], argv[4], argv[5], argc == 7 ? argv[6] : "");
    if (button) {
        for (const auto& [name, frame] : r->frames) {
            if (name != argv[3] || frame.ok.empty()) continue;
            std::printf("%d %d %d %d\n", frame.ok.x, frame.ok.y, frame.ok.w, frame.ok.h);
            return 0;
        }
        std::printf("no box in a frame %s\n", argv[3]);
        return 2;
    }
    const std::string dir = argv[2];
    for (const auto& [name, frame] : r->frames) {
        const std::string path = dir + "/" + name + ".png";
        if (!render_test::writePng(frame.pixels, path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    std::ofstream(dir + "/string.txt", std::ios::binary) << r->symbolFile;
    std::ofstream(dir + "/string-dealt.txt", std::ios::binary) << r->dealtSymbolFile;
    return 0;
}
