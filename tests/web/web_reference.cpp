// SPDX-License-Identifier: MIT
// web_reference <calendar seconds> <directory>: plays the game natively, as
// the browser test plays the web page with the same calendar seconds, and
// writes what the canvas must show at each step, drawn by the same canvas code
// and the native renderer, as PNG files, and the export as string.txt:
//
//   intro.png    the introduction box on the still black canvas
//   start.png    the approach scene after it
//   landing.png  the landing box after the fifteenth error (the climb off the track)
//   pairs.png    the pairs scene after it
//   string.txt   what F3 writes (pressed then, with Esc after it)
//   win.png      after typing pairs 0 to 14, F2 (which shows pair 15) and pair 15
//   error.png    the error box of an F3 whose file cannot be written, over the win
//
// The browser test compares the canvas with these pixel for pixel.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../render/png.h"
#include "game/game.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/web/canvas_window.h"
#include "scene/event_loop.h"
#include "scene/keys.h"
#include "scene/texts.h"

namespace {

using scene::Time;
namespace vk = scene::vk;

// What was on the screen when a box opened, and the box.
struct BoxShot {
    scene::Components screen;
    std::string text;
    std::string caption;
    bool error = false;
};

class Recording final : public scene::VirtualPlatform {
  public:
    explicit Recording(const scene::Form& form, std::int64_t seconds)
        : VirtualPlatform(form, seconds), form_(form) {}

    void messageBox(std::string_view text, std::string_view caption) override {
        shots.push_back({form_.components, std::string(text), std::string(caption), false});
        VirtualPlatform::messageBox(text, caption);
    }
    void showErrorText(std::string_view text) override {
        shots.push_back(
            {form_.components, std::string(text), std::string(scene::texts::kProgramName), true});
        VirtualPlatform::showErrorText(text);
    }

    std::vector<BoxShot> shots;

  private:
    const scene::Form& form_;
};

// The canvas with the window showing `screen`, or black if not shown, and the box, if any.
scene::PixelBuffer canvas(const scene::Components& screen, bool shown, const BoxShot* box) {
    scene::Form form;
    form.components = screen;
    scene::CanvasWindow window(form);
    if (shown) window.show();
    if (box) window.openBox(box->text, box->caption, scene::BoxStyle{box->error});
    return window.pixels();
}

bool write(const scene::PixelBuffer& image, const std::string& path) {
    if (!render_test::writePng(image, path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

std::uint16_t keyOf(const std::string& symbol) {
    return static_cast<std::uint16_t>(symbol.at(0));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <calendar seconds> <directory>\n", argv[0]);
        return 2;
    }
    const std::int64_t seconds = std::stoll(argv[1]);
    const std::string dir = argv[2];

    scene::Form form;
    Recording platform(form, seconds);
    game::Game game(form, platform);
    scene::EventLoop loop(form, game, platform, platform);
    loop.create();
    bool ok =
        platform.shots.size() == 1 &&
        write(canvas(platform.shots[0].screen, false, &platform.shots[0]), dir + "/intro.png") &&
        write(canvas(form.components, true, nullptr), dir + "/start.png");

    // Space, then the climb runs off the track until the fifteenth error lands the plane.
    // After it, each key is pressed once the game has nothing left to do.
    auto press = [&](std::uint16_t key) {
        platform.press(platform.now() + std::chrono::milliseconds(50), key);
        while (loop.step()) {
        }
    };
    platform.press(platform.now(), vk::Space);
    for (int steps = 0; platform.shots.size() < 2 && steps < 1000000; ++steps) loop.step();
    if (platform.shots.size() != 2 || game.state.errorCount != 15) {
        std::fprintf(stderr, "the flight did not end at the fifteenth error\n");
        return 1;
    }
    ok = ok &&
         write(canvas(platform.shots[1].screen, true, &platform.shots[1]), dir + "/landing.png");
    ok = ok && write(canvas(form.components, true, nullptr), dir + "/pairs.png");

    press(vk::F3);
    press(vk::Escape);
    const auto file = platform.files().find(std::string(scene::texts::kSymbolFile));
    if (file == platform.files().end()) {
        std::fprintf(stderr, "F3 wrote nothing\n");
        return 1;
    }
    std::ofstream(dir + "/string.txt", std::ios::binary) << file->second;

    const game::StringList& symbols = *game.state.dealSymbolList;
    for (int m = 0; m < 15; ++m) {
        press(keyOf(symbols[static_cast<std::size_t>(2 * m)]));
        press(keyOf(symbols[static_cast<std::size_t>(2 * m + 1)]));
    }
    press(vk::F2);
    press(keyOf(symbols[30]));
    press(keyOf(symbols[31]));
    if (!form.Label4().caption.starts_with("Frohe")) {
        std::fprintf(stderr, "the pairs did not win\n");
        return 1;
    }
    ok = ok && write(canvas(form.components, true, nullptr), dir + "/win.png");

    platform.setWritesFail(true);
    press(vk::F3);
    ok = ok && platform.shots.size() == 3 &&
         write(canvas(platform.shots[2].screen, true, &platform.shots[2]), dir + "/error.png");
    return ok ? 0 : 1;
}
