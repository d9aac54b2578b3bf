// SPDX-License-Identifier: MIT
// Plays the real game in a real X server, with or without a window manager
// (scripts/with-xvfb.sh starts both), and checks what the screen shows, the
// files written and the exit code. Keys go through XTEST as a keyboard sends
// them; the pointer rests on the game's window. Every picture is compared
// with the one the game's renderer draws for the same state, played headless
// (tests/support/frames.h): on X11 the window shows those pixels unchanged,
// so the comparison is exact. Every check of something the game is to do
// waits for it, up to a deadline; a check that something does not happen
// watches for a stated time.
//
// Usage: window_test CASE GAME OUTPUT-DIR
//   A failing comparison keeps its pictures in OUTPUT-DIR.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "../support/desktop.h"
#include "../support/frames.h"
#include "assets/pictures.h"
#include "scene/keys.h"
#include "scene/texts.h"

namespace {

using harness::Failure;
using harness::Frames;
using harness::Play;
using harness::Seen;
using scene::PixelBuffer;
using scene::Rect;
namespace texts = scene::texts;
namespace vk = scene::vk;
namespace fs = std::filesystem;

const std::string kMain(texts::kWindowCaption);
const std::string kBox(texts::kBoxCaption);
const std::string kErrorBox(texts::kProgramName);

std::string str(const Rect& r) {
    return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The climb after the space bar, frame by frame, with the plane's altitude.
struct Climb {
    Frames frames;
    std::vector<int> altitudes;
};

class WindowTest {
  public:
    WindowTest(std::string name, std::string game, std::string output)
        : name_(std::move(name)), game_(std::move(game)), output_(std::move(output)) {
        char pattern[] = "/tmp/wf-window.XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw Failure("no scratch folder");
        work_ = pattern;
        fs::create_directories(cwd());
        fs::create_directories(output_);
    }
    ~WindowTest() {
        game.reset();
        std::error_code ignored;
        fs::remove_all(work_, ignored);
    }

    harness::Desktop desk;
    std::unique_ptr<harness::Process> game;

    fs::path cwd() const { return work_ / "cwd"; }
    fs::path symbolFile() const { return cwd() / std::string(texts::kSymbolFile); }
    std::string gameOutput() const { return game ? game->output() : std::string(); }

    // The calendar seconds the game may have seeded its deal with: from its
    // start until its first box showed.
    std::int64_t seededFrom = 0;
    std::int64_t seededTo = 0;

    void start(const std::vector<std::string>& environment = {}) {
        seededFrom = std::time(nullptr);
        game = std::make_unique<harness::Process>(game_, cwd().string(), (work_ / "out").string(),
                                                  environment);
    }

    Window waitForIntro() {
        const Window box = waitForBox(kBox, 10);
        seededTo = std::time(nullptr);
        return box;
    }

    // Waits for a message box and for it to have the keyboard, as a player
    // sees it before typing into it.
    Window waitForBox(const std::string& caption, double seconds) {
        const Window box = desk.waitForWindow(caption, seconds, game.get());
        harness::waitFor(
            "the keyboard on the box '" + caption + "'", 5,
            [&]() -> Seen {
                const Window f = desk.focus();
                if (f == box) return harness::fine();
                return "it is on window " + std::to_string(f);
            },
            game.get());
        return box;
    }

    // Starts the game, closes the introduction with Enter and waits for the
    // start scene in the game's window, with the pointer over it.
    Window startPlaying() {
        start();
        waitForIntro();
        desk.tap("Return");
        const Window w = desk.waitForWindow(kMain, 10, game.get());
        desk.pointerOver(w);
        expectShows(w, startScene(), "the start scene");
        return w;
    }

    // The picture the renderer draws for `screen` in the window's client area now.
    PixelBuffer draw(Window w, const scene::Components& screen) {
        const Rect area = desk.client(w);
        return painter(area.w, area.h).paint(screen);
    }
    static scene::Components startScene() { return Play().now(); }

    // Waits until the window shows `screen` exactly as the renderer draws it
    // at the window's size of the moment (a window manager may still be
    // fitting the window into its frame), outside `ignore` (client
    // coordinates); on the deadline keeps the pictures.
    void expectShows(Window w, const scene::Components& screen, const std::string& what,
                     double seconds = 10, const std::vector<Rect>& ignore = {}) {
        expectLook(
            w, [&] { return draw(w, screen); }, what, seconds, ignore);
    }
    // The same for a picture of a fixed size (a box's face).
    void expectPicture(Window w, const PixelBuffer& picture, const std::string& what) {
        expectLook(w, [&] { return picture; }, what, 10, {});
    }

  private:
    void expectLook(Window w, const std::function<PixelBuffer()>& expectedNow,
                    const std::string& what, double seconds, const std::vector<Rect>& ignore) {
        PixelBuffer last;
        PixelBuffer expected;
        try {
            harness::waitFor(
                what, seconds,
                [&]() -> Seen {
                    if (const Seen off = offScreen(w)) return off;
                    expected = expectedNow();
                    last = desk.lookAt(w);
                    const harness::Difference d = harness::differ(last, expected, ignore);
                    if (d.pixels == 0) return harness::fine();
                    if (last.width != expected.width || last.height != expected.height) {
                        return "a client area of " + std::to_string(last.width) + "x" +
                               std::to_string(last.height) + ", expected " +
                               std::to_string(expected.width) + "x" +
                               std::to_string(expected.height);
                    }
                    return d.describe();
                },
                game.get());
        } catch (const Failure& failure) {
            throw Failure(std::string(failure.what()) + "; " + keep(what, last, expected, ignore));
        }
    }

  public:
    // Waits until the window shows one of `frames` that `wanted` accepts;
    // returns its index and the moments around the look.
    struct Found {
        std::size_t frame;
        long long from;
        long long to;
    };
    Found waitForFrame(Window w, const Frames& frames, const std::string& what, double seconds,
                       const std::function<Seen(std::size_t)>& wanted = nullptr,
                       const std::function<void()>& besides = nullptr) {
        if (frames.size() == 0) throw Failure("no frames to wait for " + what);
        PixelBuffer last;
        Found found{};
        try {
            harness::waitFor(
                what, seconds,
                [&]() -> Seen {
                    if (besides) besides();
                    if (const Seen off = offScreen(w)) return off;
                    found.from = harness::nowMs();
                    last = desk.lookAt(w);
                    found.to = harness::nowMs();
                    const std::optional<std::size_t> i = frames.find(last);
                    if (!i) return "none of the " + std::to_string(frames.size()) + " frames";
                    found.frame = *i;
                    return wanted ? wanted(*i) : harness::fine();
                },
                game.get());
        } catch (const Failure& failure) {
            const std::size_t near = frames.nearest(last);
            throw Failure(std::string(failure.what()) + "; the nearest frame is " +
                          frames.name(near) + "; " + keep(what, last, frames.picture(near), {}));
        }
        return found;
    }

    // The box's face as the box must show it.
    void expectBox(Window box, std::string_view text, bool errorIcon, const std::string& what) {
        const harness::BoxPicture picture = harness::boxPicture(text, errorIcon, desk.screen().w);
        expectPicture(box, picture.face, what);
    }

    // Asks the window to close: with a window manager by a click on its close
    // button, without one as that button would.
    void close(Window w) {
        if (!desk.managed()) {
            desk.requestClose(w);
            return;
        }
        const auto extents = desk.frameExtents(w);
        if (!extents) throw Failure("the window manager tells no frame extents");
        const std::vector<std::string> actions = desk.atoms(w, "_NET_WM_ALLOWED_ACTIONS");
        if (std::find(actions.begin(), actions.end(), "_NET_WM_ACTION_CLOSE") == actions.end()) {
            throw Failure("the window manager offers no close button");
        }
        // The close button sits at the right end of the title bar.
        const Rect frame = desk.frame(w);
        const int title = static_cast<int>((*extents)[2]);
        desk.click(frame.right() - static_cast<int>((*extents)[1]) - title / 2,
                   frame.y + title / 2);
        // Back over the window, unless the game has already taken it away.
        try {
            desk.pointerOver(w);
        } catch (const Failure&) {
        }
    }

    // Waits for the game to end: exit code 0 and no sanitizer report.
    void expectExitZero(double seconds) {
        const int rc = game->waitForExit(seconds);
        if (rc != 0) throw Failure("exit code " + std::to_string(rc));
        const std::string out = game->output();
        if (out.find("Sanitizer") != std::string::npos ||
            out.find("runtime error") != std::string::npos) {
            throw Failure("a sanitizer report");
        }
    }

    void waitForFile(const fs::path& path, std::uintmax_t bytes, double seconds,
                     const std::string& what) {
        harness::waitFor(
            what, seconds,
            [&]() -> Seen {
                std::error_code error;
                const std::uintmax_t size = fs::file_size(path, error);
                if (error) return "there is no file " + path.string();
                if (size == bytes) return harness::fine();
                return path.string() + " holds " + std::to_string(size) + " bytes";
            },
            game.get());
    }

    // The frames of the climb after the space bar, `ms` milliseconds of it,
    // at the window's size now.
    Climb climb(Window w, int ms = 4000) {
        Play play;
        play.press(vk::Space, ms);
        const Rect area = desk.client(w);
        Climb c{Frames(area.w, area.h), {}};
        for (const harness::Screen& s : play.screens()) {
            scene::Form form;
            form.components = s.components;
            if (!form.ImageL().visible) continue;
            const int altitude = 400 - form.ImageL().top;
            c.frames.add("the climb at altitude " + std::to_string(altitude),
                         painter(area.w, area.h).paint(s.components));
            c.altitudes.push_back(altitude);
        }
        return c;
    }

    // The flight turned off the track by Left at once: fifteen errors, each
    // with its pause, then the landing box.
    struct OffTrack {
        std::unique_ptr<Play> play;
        Frames pauses;  // frame k: the screen in the pause of error k + 1
    };
    OffTrack offTrack(Window w, std::int64_t seed = 0) {
        auto play = std::make_unique<Play>(seed);
        play->press(vk::Left, 60000);
        if (play->boxes().size() != 2 || play->errorCount() != 15) {
            throw Failure("the headless flight did not land at the fifteenth error");
        }
        const Rect area = desk.client(w);
        Frames pauses(area.w, area.h);
        for (const harness::Screen& s : play->pauses()) {
            pauses.add("the pause of error " + std::to_string(s.errorCount),
                       painter(area.w, area.h).paint(s.components));
        }
        return {std::move(play), std::move(pauses)};
    }

    // Left at once, then `key` typed in the pause of the fifteenth error,
    // which ends in the landing box.
    void lastPause(Window w, const std::vector<std::string>& keys) {
        const OffTrack flight = offTrack(w);
        desk.tap("Left");
        waitForFrame(
            w, flight.pauses, "the pause of the fifteenth error", 40,
            [&](std::size_t i) -> Seen {
                if (i == 14) return harness::fine();
                return flight.pauses.name(i);
            },
            [&] {
                if (desk.find(kBox)) throw Failure("the landing box came before the last pause");
            });
        desk.type(keys);
    }

    // The seed of the game's deal, from what F3 wrote.
    std::int64_t seedFromExport(const std::string& bytes) {
        const auto seed = harness::seedOf(bytes, seededFrom - 1, seededTo + 1);
        if (!seed) {
            throw Failure("string.txt holds no deal of the seconds " + std::to_string(seededFrom) +
                          " to " + std::to_string(seededTo) + " (the game's start)");
        }
        return *seed;
    }

  private:
    // A window that a window manager is still placing may stand partly off the screen.
    Seen offScreen(Window w) {
        const Rect area = desk.client(w);
        if (scene::intersect(area, desk.screen()) == area) return harness::fine();
        return "the window at " + str(area) + ", partly off the screen";
    }

    harness::Painter& painter(int w, int h) {
        auto& p = painters_[{w, h}];
        if (!p) p = std::make_unique<harness::Painter>(w, h);
        return *p;
    }

    std::string keep(const std::string& what, const PixelBuffer& actual,
                     const PixelBuffer& expected, const std::vector<Rect>& ignore) {
        std::string file = name_ + "-" + std::to_string(++kept_) + "-" + what;
        std::replace_if(
            file.begin(), file.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; }, '_');
        return harness::keepPictures(output_, file, actual, expected, ignore);
    }

    std::string name_;
    std::string game_;
    std::string output_;
    fs::path work_;
    int kept_ = 0;
    std::map<std::pair<int, int>, std::unique_ptr<harness::Painter>> painters_;
};

// The frame of the window (with a window manager) or the client area
// (without one) is the 622 x 541 of the layout, centred on the screen.
void expectPlacedWindow(WindowTest& t, Window w) {
    const Rect screen = t.desk.screen();
    const Rect want{(screen.w - scene::Form::kWidth) / 2, (screen.h - scene::Form::kHeight) / 2,
                    scene::Form::kWidth, scene::Form::kHeight};
    const Rect got = t.desk.managed() ? t.desk.frame(w) : t.desk.client(w);
    if (got != want) {
        throw Failure(std::string(t.desk.managed() ? "the frame" : "the window") + " is " +
                      str(got) + ", not " + str(want));
    }
}

// The window's icon is the game's 32 x 32 icon, pixel for pixel.
void expectIcon(WindowTest& t, Window w) {
    const std::vector<long> icon = t.desk.cardinals(w, "_NET_WM_ICON");
    const assets::Image& want = assets::icon();
    for (std::size_t at = 0; at + 2 <= icon.size();) {
        const long width = icon[at], height = icon[at + 1];
        const std::size_t count = static_cast<std::size_t>(width * height);
        if (width == want.width && height == want.height && at + 2 + count <= icon.size()) {
            for (std::size_t i = 0; i < count; ++i) {
                const auto got = static_cast<std::uint32_t>(icon[at + 2 + i]) & 0xFFFFFF;
                if (got != (want.pixels[i] & 0xFFFFFF)) {
                    throw Failure("the window's icon differs from the game's at pixel " +
                                  std::to_string(i));
                }
            }
            return;
        }
        at += 2 + count;
    }
    throw Failure("no 32 x 32 icon on the window");
}

// The box (its client area where it showed) sat over the middle of the game's window.
void expectCentredOver(WindowTest& t, const Rect& b, Window w) {
    const Rect c = t.desk.client(w);
    const int dx = (b.x + b.w / 2) - (c.x + c.w / 2);
    const int dy = (b.y + b.h / 2) - (c.y + c.h / 2);
    // Give or take the rounding of odd sizes and of a frame's edges.
    if (std::abs(dx) > 2 || std::abs(dy) > 2) {
        throw Failure("the box " + str(b) + " is not centred over the window " + str(c) +
                      " (off by " + std::to_string(dx) + ", " + std::to_string(dy) + ")");
    }
}

// After a box the keyboard is the game window's again.
void expectFocus(WindowTest& t, Window w) {
    harness::waitFor("the keyboard back on the game window", 5, [&]() -> Seen {
        const Window f = t.desk.focus();
        if (f == w) return harness::fine();
        return "it is on window " + std::to_string(f);
    });
}

// Where WF_WM_CLASS names the class a desktop entry expects of the game's
// windows (StartupWMClass), both names of WM_CLASS are it.
void expectClass(WindowTest& t, Window w) {
    const char* wanted = std::getenv("WF_WM_CLASS");
    if (wanted == nullptr) return;
    const auto names = t.desk.windowClass(w);
    if (names[0] != wanted || names[1] != wanted) {
        throw Failure("the window's class is \"" + names[0] + "\", \"" + names[1] + "\", not " +
                      wanted);
    }
}

void expectStarts(WindowTest& t, const std::function<void(Window box)>& closeBox) {
    t.start();
    const Window box = t.waitForIntro();
    // The introduction shows before the window: no game window while it is open.
    harness::holdFor("no game window while the introduction is open", 0.3, [&]() -> Seen {
        if (!t.desk.find(kMain)) return harness::fine();
        return "the game window is shown";
    });
    t.expectBox(box, texts::kIntroduction, false, "the introduction box");
    expectClass(t, box);
    closeBox(box);
    t.desk.waitForGone(kBox, 10, t.game.get());
    const Window w = t.desk.waitForWindow(kMain, 10, t.game.get());
    t.desk.pointerOver(w);
    t.expectShows(w, WindowTest::startScene(), "the start scene");
    expectPlacedWindow(t, w);
    expectIcon(t, w);
    expectClass(t, w);
    expectFocus(t, w);
    t.close(w);
    t.expectExitZero(10);
}

using Case = std::function<void(WindowTest&)>;

const std::map<std::string, Case>& cases() {
    static const std::map<std::string, Case> all{
        {"intro-enter",
         [](WindowTest& t) { expectStarts(t, [&](Window) { t.desk.tap("Return"); }); }},
        {"intro-escape",
         [](WindowTest& t) { expectStarts(t, [&](Window) { t.desk.tap("Escape"); }); }},
        {"intro-close", [](WindowTest& t) { expectStarts(t, [&](Window box) { t.close(box); }); }},
        {"intro-ok",
         [](WindowTest& t) {
             expectStarts(t, [&](Window box) {
                 const Rect face = t.desk.client(box);
                 const Rect button =
                     harness::boxPicture(texts::kIntroduction, false, t.desk.screen().w).button;
                 t.desk.click(face.x + button.x + button.w / 2, face.y + button.y + button.h / 2);
             });
         }},
        {"climb",
         [](WindowTest& t) {
             // The plane climbs straight up the runway, a pixel every 36 ms,
             // as far as the moments of the looks tell.
             const Window w = t.startPlaying();
             const Climb c = t.climb(w);
             t.desk.tap("space");
             const auto first = t.waitForFrame(w, c.frames, "the plane after the space bar", 10);
             const int from = c.altitudes[first.frame];
             const auto second = t.waitForFrame(w, c.frames, "the plane 28 pixels higher", 10,
                                                [&](std::size_t i) -> Seen {
                                                    const int rise = c.altitudes[i] - from;
                                                    if (rise >= 28) return harness::fine();
                                                    return "it rose " + std::to_string(rise);
                                                });
             const int rise = c.altitudes[second.frame] - from;
             const long long least = (second.from - first.to) / 36 - 1;
             const long long most = (second.to - first.from) / 36 + 1;
             if (rise < least || rise > most) {
                 throw Failure("the plane rose " + std::to_string(rise) + " pixels, expected " +
                               std::to_string(least) + " to " + std::to_string(most));
             }
             t.close(w);
             t.expectExitZero(10);
         }},
        {"export",
         [](WindowTest& t) {
             // F3 writes the deal the game made from the second it started.
             const Window w = t.startPlaying();
             t.desk.tap("F3");
             t.waitForFile(t.symbolFile(), 96, 10, "string.txt with 96 bytes");
             const std::string bytes = readFile(t.symbolFile());
             // 32 lines ended by CR LF, the 32 symbols, each once.
             std::string symbols;
             for (std::size_t at = 0; at + 3 <= bytes.size(); at += 3) {
                 if (bytes.compare(at + 1, 2, "\r\n") != 0) {
                     throw Failure("line " + std::to_string(at / 3 + 1) + " is not ended by CR LF");
                 }
                 symbols += bytes[at];
             }
             std::sort(symbols.begin(), symbols.end());
             if (symbols != "123456789ABCDEFGHIJKLMNOPQRSTUVW") throw Failure("not the 32 symbols");
             Play play(t.seedFromExport(bytes));
             play.press(vk::F3);
             if (bytes != play.symbolFile()) throw Failure("string.txt is not the deal");
             t.close(w);
             t.expectExitZero(10);
         }},
        {"export-error",
         [](WindowTest& t) {
             // A folder in the way: the error box over the window; the loop goes on.
             const Window w = t.startPlaying();
             fs::create_directory(t.symbolFile());
             t.desk.tap("F3");
             const Window box = t.waitForBox(kErrorBox, 10);
             t.expectBox(box, texts::errorBoxText(texts::cannotCreate(texts::kSymbolFile)), true,
                         "the error box");
             const Rect placed = t.desk.client(box);
             t.desk.tap("space");
             t.desk.waitForGone(kErrorBox, 10, t.game.get());
             if (!fs::is_directory(t.symbolFile()))
                 throw Failure("the folder in the way was touched");
             expectFocus(t, w);
             t.desk.tap("space");
             t.waitForFrame(w, t.climb(w).frames, "a climb after the error", 10);
             expectCentredOver(t, placed, w);
             t.close(w);
             t.expectExitZero(10);
         }},
        {"replay",
         [](WindowTest& t) {
             // F2 blocks the game for 24 seconds. Keys typed meanwhile wait
             // and come afterwards in order (here F3, which writes
             // string.txt), the window is drawn again when shown again, and
             // a close request waits too.
             const Window w = t.startPlaying();
             t.desk.tap("F2");
             // Pacing, not a wait for a state: during the approach the replay
             // shows nothing (its labels and baubles are hidden), so F3 is
             // typed a second into the replay to come while the game is blocked.
             std::this_thread::sleep_for(std::chrono::seconds(1));
             t.desk.tap("F3");
             t.desk.hideAndShow(w);
             t.expectShows(w, WindowTest::startScene(),
                           "the start scene drawn again inside the replay");
             t.close(w);
             harness::holdFor("the close request and F3 waiting for the replay's end", 2,
                              [&]() -> Seen {
                                  if (!t.game->running()) return "the game ended inside the replay";
                                  if (fs::exists(t.symbolFile()))
                                      return "F3 was handled inside the replay";
                                  return harness::fine();
                              });
             t.expectExitZero(40);
             if (!fs::exists(t.symbolFile()) || fs::file_size(t.symbolFile()) != 96) {
                 throw Failure("F3 typed during the replay was lost");
             }
         }},
        {"resize",
         [](WindowTest& t) {
             // A larger window: the scene at its place, black around it, also
             // after the window was hidden, and the plane climbs in it.
             const Window w = t.startPlaying();
             t.desk.resize(w, 800, 600);
             harness::waitFor("a client area of 800 x 600", 10, [&]() -> Seen {
                 const Rect area = t.desk.client(w);
                 if (area.w == 800 && area.h == 600) return harness::fine();
                 return "it is " + str(area);
             });
             t.expectShows(w, WindowTest::startScene(),
                           "the start scene in the window of 800 x 600");
             t.desk.hideAndShow(w);
             t.expectShows(w, WindowTest::startScene(),
                           "the start scene drawn again after the window was hidden");
             t.desk.pointerOver(w);
             t.desk.tap("space");
             t.waitForFrame(w, t.climb(w).frames, "a climb in the larger window", 10);
             t.close(w);
             t.expectExitZero(10);
         }},
        {"landing",
         [](WindowTest& t) {
             // Left at once: every tick is an error with a pause of 1.5 s; the
             // fifteenth ends the flight with the landing box over the window.
             // Enter closes it and shows the tree; the keyboard is the game's again.
             const Window w = t.startPlaying();
             const auto flight = t.offTrack(w);
             t.desk.tap("Left");
             const Window box = t.waitForBox(kBox, 40);
             t.expectBox(box, texts::kLanding, false, "the landing box");
             const Rect placed = t.desk.client(box);
             // The game draws the landing before it opens the box.
             const Rect c = t.desk.client(w);
             Rect under = t.desk.frame(box);
             under.x -= c.x;
             under.y -= c.y;
             t.expectShows(w, flight.play->boxes()[1].under, "the landing under the box", 5,
                           {under});
             t.desk.tap("Return");
             t.desk.waitForGone(kBox, 10, t.game.get());
             t.expectShows(w, flight.play->now(), "the tree with its baubles covered");
             expectFocus(t, w);
             expectCentredOver(t, placed, w);
             t.close(w);
             t.expectExitZero(10);
         }},
        {"close-off-track",
         [](WindowTest& t) {
             // The first error shows the star and pauses the game for 1.5 s.
             // A close request inside the pause waits for its end.
             const Window w = t.startPlaying();
             const auto flight = t.offTrack(w);
             long long cleanFrom = harness::nowMs();
             t.desk.tap("Left");
             harness::waitFor(
                 "the first error's star", 20,
                 [&]() -> Seen {
                     const long long at = harness::nowMs();
                     const PixelBuffer look = t.desk.lookAt(w);
                     const auto i = flight.pauses.find(look);
                     if (i && *i == 0) return harness::fine();
                     cleanFrom = at;  // the pause began after this look
                     return i ? flight.pauses.name(*i) : "no error yet";
                 },
                 t.game.get());
             t.close(w);
             t.expectExitZero(10);
             const long long took = harness::nowMs() - cleanFrom;
             if (took < 1500)
                 throw Failure("the game ended " + std::to_string(took) + " ms into the pause");
         }},
        {"close-landing-box",
         [](WindowTest& t) {
             // A close request while the landing box is open waits for the box.
             const Window w = t.startPlaying();
             t.desk.tap("Left");
             t.waitForBox(kBox, 40);
             t.close(w);
             harness::holdFor("the landing box and the game to stay after the close request", 0.5,
                              [&]() -> Seen {
                                  if (!t.desk.find(kBox))
                                      return "the landing box went with the close request";
                                  if (!t.game->running())
                                      return "the game ended with the landing box open";
                                  return harness::fine();
                              });
             t.desk.tap("Return");
             t.expectExitZero(10);
         }},
        {"flood",
         [](WindowTest& t) {
             // 2,000 keys typed during the 24-s help replay all come
             // afterwards, in order. They are the sixteen pairs, each after a
             // run of 'x' (no symbol, but a key of the two-key entry) of even
             // length: one key lost, doubled or swapped puts a pair out of
             // step with the entry, leaves it unsolved and the game unwon.
             const Window w = t.startPlaying();
             t.desk.tap("Left");
             t.waitForBox(kBox, 40);
             t.desk.tap("Return");
             t.desk.waitForGone(kBox, 10, t.game.get());
             t.desk.type({"F3", "x"});
             t.waitForFile(t.symbolFile(), 96, 10, "string.txt with 96 bytes");
             const std::int64_t seed = t.seedFromExport(readFile(t.symbolFile()));
             fs::remove(t.symbolFile());

             Play play(seed);
             play.press(vk::Left, 60000);
             play.press(vk::F3);
             play.press('X');
             const std::size_t before = play.pauses().size();
             play.press(vk::F2);
             const Rect area = t.desk.client(w);
             Frames replay(area.w, area.h);
             harness::Painter painter(area.w, area.h);
             for (std::size_t i = before; i < play.pauses().size(); ++i) {
                 replay.add("pair " + std::to_string(i - before + 1) + " of the replay",
                            painter.paint(play.pauses()[i].components));
             }
             std::vector<std::string> keys;
             const std::vector<std::string> symbols = play.symbols();
             for (int m = 0; m < 16; ++m) {
                 // 122 and 124 'x' in turn: 16 runs and 32 pair keys make 2,000.
                 keys.insert(keys.end(), static_cast<std::size_t>(122 + 2 * (m % 2)), "x");
                 for (const std::string& s : {symbols[2 * m], symbols[2 * m + 1]}) {
                     keys.push_back(std::string(1, static_cast<char>(std::tolower(s[0]))));
                 }
             }
             for (const std::string& k : keys)
                 play.press(static_cast<std::uint16_t>(std::toupper(k[0])));
             const scene::Components win = play.now();

             const long long replayFrom = harness::nowMs();
             t.desk.tap("F2");
             t.waitForFrame(w, replay, "the help replay", 10);
             t.desk.type(keys);
             const long long sentIn = harness::nowMs() - replayFrom;
             if (sentIn > 22000)
                 throw Failure("sending the keys took until " + std::to_string(sentIn) +
                               " ms into the replay");
             if (!replay.find(t.desk.lookAt(w)))
                 throw Failure("keys were handled inside the replay");
             t.expectShows(w, win,
                           "the won game after the replay (if it does not come, keys were lost or "
                           "out of order)",
                           45);
             if (fs::exists(t.symbolFile())) throw Failure("F3 after the replay came too early");
             t.desk.tap("F3");
             t.waitForFile(t.symbolFile(), 96, 5,
                           "string.txt after F3 (if it does not come, F3 was a second key: the "
                           "count of keys was odd)");
             t.close(w);
             t.expectExitZero(10);
         }},
        {"box-space",
         [](WindowTest& t) {
             // Space held 1.2 s on the introduction box: the box closes when
             // the key is let go, and the key's repeats while it is held are
             // the box's, so the star still stands at the foot of the runway.
             t.start();
             const Window box = t.waitForIntro();
             t.desk.pointerOver(box);
             t.desk.press("space");
             // Held well past the keyboard's repeat delay: the box stays all along.
             harness::holdFor("the box open while the space bar is held", 1.2, [&]() -> Seen {
                 if (t.desk.find(kBox)) return harness::fine();
                 return "the box went";
             });
             t.desk.release("space");
             t.desk.waitForGone(kBox, 10, t.game.get());
             const Window w = t.desk.waitForWindow(kMain, 10, t.game.get());
             t.expectShows(w, WindowTest::startScene(), "the start scene");
             const PixelBuffer start = t.draw(w, WindowTest::startScene());
             // A repeat that reached the game would start the climb.
             harness::holdFor("the start scene unchanged", 1, [&]() -> Seen {
                 const harness::Difference d = harness::differ(t.desk.lookAt(w), start);
                 if (d.pixels == 0) return harness::fine();
                 return d.describe();
             });
             t.close(w);
             t.expectExitZero(10);
         }},
        {"box-steer",
         [](WindowTest& t) {
             // Left typed in the pause of the fifteenth error waits for the
             // landing box, which takes it. Had it reached the game, the plane
             // would drift on into further errors and a second box, and as a
             // key of the two-key entry it would make the next F3 a second
             // key, which writes nothing.
             const Window w = t.startPlaying();
             t.lastPause(w, {"Left"});
             t.waitForBox(kBox, 10);
             t.desk.tap("Return");
             t.desk.waitForGone(kBox, 10, t.game.get());
             t.desk.tap("F3");
             t.waitForFile(t.symbolFile(), 96, 2,
                           "string.txt after F3 (Left must not have reached the game)");
             harness::holdFor("no second landing box", 1.6, [&]() -> Seen {
                 if (!t.desk.find(kBox)) return harness::fine();
                 return "a landing box";
             });
             t.close(w);
             t.expectExitZero(10);
         }},
        {"box-enter",
         [](WindowTest& t) {
             // Enter typed in the pause of the fifteenth error closes the
             // landing box as it opens: it never shows, and the tree follows.
             const Window w = t.startPlaying();
             const auto flight = t.offTrack(w);
             t.lastPause(w, {"Return"});
             const PixelBuffer tree = t.draw(w, flight.play->now());
             harness::waitFor(
                 "the tree without a landing box", 4,
                 [&]() -> Seen {
                     if (t.desk.find(kBox)) throw Failure("the landing box showed");
                     const harness::Difference d = harness::differ(t.desk.lookAt(w), tree);
                     if (d.pixels == 0) return harness::fine();
                     return d.describe();
                 },
                 t.game.get());
             t.close(w);
             t.expectExitZero(10);
         }},
        {"enter-f2",
         [](WindowTest& t) {
             // Enter then F2 typed in the pause of the fifteenth error: the box
             // takes the waiting keys up to Enter, which closes it, and the
             // game gets F2: the help replay of the deal.
             const Window w = t.startPlaying();
             t.lastPause(w, {"Return", "F2"});
             // The deal is the start second's: the replay of each second the
             // game may have started in.
             const Rect area = t.desk.client(w);
             Frames replay(area.w, area.h);
             Frames after(area.w, area.h);
             harness::Painter painter(area.w, area.h);
             for (std::int64_t seed = t.seededFrom - 1; seed <= t.seededTo + 1; ++seed) {
                 Play play(seed);
                 play.press(vk::Left, 60000);
                 const std::size_t before = play.pauses().size();
                 play.press(vk::F2);
                 for (std::size_t i = before; i < play.pauses().size(); ++i) {
                     replay.add("pair " + std::to_string(i - before + 1) +
                                    " of the replay of second " + std::to_string(seed),
                                painter.paint(play.pauses()[i].components));
                 }
                 after.add("the tree after the replay of second " + std::to_string(seed),
                           painter.paint(play.now()));
             }
             t.waitForFrame(w, replay, "the help replay after the landing box", 5, nullptr, [&] {
                 if (t.desk.find(kBox)) throw Failure("the landing box showed");
             });
             t.waitForFrame(w, after, "the tree after the replay, one help counted", 30);
             t.close(w);
             t.expectExitZero(10);
         }},
        {"box-space-held",
         [](WindowTest& t) {
             // Space pressed in the pause of the fifteenth error and held:
             // the landing box takes the keyboard, and the release SDL makes
             // up then is not the player's, so the box stays open; F2 typed
             // meanwhile is the box's, not a help. The real release closes it.
             const Window w = t.startPlaying();
             const auto flight = t.offTrack(w);
             t.lastPause(w, {});
             t.desk.press("space");
             t.waitForBox(kBox, 10);
             t.desk.tap("F2");
             harness::holdFor("the landing box open while the space bar is held", 0.5,
                              [&]() -> Seen {
                                  if (t.desk.find(kBox)) return harness::fine();
                                  return "the box went";
                              });
             t.desk.release("space");
             t.desk.waitForGone(kBox, 10, t.game.get());
             // A help would show the first pair at once.
             t.expectShows(w, flight.play->now(), "the tree after the landing box");
             const PixelBuffer tree = t.draw(w, flight.play->now());
             harness::holdFor("the tree without a help replay", 2, [&]() -> Seen {
                 const harness::Difference d = harness::differ(t.desk.lookAt(w), tree);
                 if (d.pixels == 0) return harness::fine();
                 return d.describe();
             });
             t.close(w);
             t.expectExitZero(10);
         }},
        {"box-dialog",
         [](WindowTest& t) {
             // The boxes are dialogs: of the dialog type, of a fixed size,
             // the landing box transient for the game's window, and with a
             // window manager only a close button (no maximise, no resize).
             const auto expectDialog = [&](Window box, const std::string& what) {
                 const auto types = t.desk.atoms(box, "_NET_WM_WINDOW_TYPE");
                 if (std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_DIALOG") ==
                     types.end()) {
                     throw Failure(what + " is not a dialog");
                 }
                 const Rect size = t.desk.client(box);
                 const auto hints = t.desk.sizeHints(box);
                 if (hints != std::array<int, 4>{size.w, size.h, size.w, size.h}) {
                     throw Failure(what + " may be resized (size hints " +
                                   std::to_string(hints[0]) + "x" + std::to_string(hints[1]) +
                                   " to " + std::to_string(hints[2]) + "x" +
                                   std::to_string(hints[3]) + ")");
                 }
                 if (!t.desk.managed()) return;
                 const auto actions = t.desk.atoms(box, "_NET_WM_ALLOWED_ACTIONS");
                 const std::set<std::string> offered(actions.begin(), actions.end());
                 for (const char* action :
                      {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                       "_NET_WM_ACTION_RESIZE"}) {
                     if (offered.count(action)) throw Failure(what + " offers " + action);
                 }
                 if (!offered.count("_NET_WM_ACTION_CLOSE"))
                     throw Failure(what + " has no close button");
             };
             t.start();
             const Window intro = t.waitForIntro();
             t.expectBox(intro, texts::kIntroduction, false, "the introduction box");
             expectDialog(intro, "the introduction box");
             t.desk.tap("Return");
             const Window w = t.desk.waitForWindow(kMain, 10, t.game.get());
             t.desk.pointerOver(w);
             t.desk.tap("Left");
             const Window box = t.waitForBox(kBox, 40);
             t.expectBox(box, texts::kLanding, false, "the landing box");
             expectDialog(box, "the landing box");
             if (t.desk.transientFor(box) != w)
                 throw Failure("the landing box is not transient for the game's window");
             t.desk.tap("Return");
             t.close(w);
             t.expectExitZero(10);
         }},
        {"no-display",
         [](WindowTest& t) {
             t.start({"DISPLAY", "WAYLAND_DISPLAY"});
             const int rc = t.game->waitForExit(10);
             if (rc != 0) throw Failure("exit code " + std::to_string(rc) + " without a display");
             if (t.game->output().find("weihnachtsflug: cannot open a window: no display") ==
                 std::string::npos) {
                 throw Failure("no message on standard error");
             }
         }},
    };
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const auto& [name, run] : cases()) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CASE GAME OUTPUT-DIR | --list\n", argv[0]);
        return 2;
    }
    const std::string name = argv[1];
    const auto found = cases().find(name);
    if (found == cases().end()) {
        std::fprintf(stderr, "unknown case %s\n", name.c_str());
        return 2;
    }
    std::unique_ptr<WindowTest> test;
    try {
        test = std::make_unique<WindowTest>(name, argv[2], argv[3]);
        found->second(*test);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "FAIL (%s): %s\n", name.c_str(), failure.what());
        if (test && test->game) {
            std::fprintf(stderr, "  the game: %s\n", test->game->state().c_str());
            std::istringstream out(test->gameOutput());
            for (std::string line; std::getline(out, line);)
                std::fprintf(stderr, "  game: %s\n", line.c_str());
        }
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "  display %s%s\n", display ? display : "(none)",
                     test && test->desk.managed() ? ", with a window manager" : "");
        return 1;
    }
    std::printf("ok (%s)\n", name.c_str());
    return 0;
}
