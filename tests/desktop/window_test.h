// SPDX-License-Identifier: MIT
#pragma once
// The game in a real window on an X server, as the window tests drive it:
// started (the Linux game itself, or the Windows game under Wine), its boxes
// and window awaited, their pictures compared with the renderer's, closed as
// a player closes it. The cases of window_test.cpp and wine_cases.cpp share it.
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
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "../support/desktop.h"
#include "../support/driver.h"
#include "../support/frames.h"
#include "../support/game_run.h"
#include "core/keys.h"
#include "core/texts.h"
#include "draw/sharp_scale.h"

namespace window_test {

using draw::PixelBuffer;
using draw::Rect;
using harness::Failure;
using harness::Frames;
using harness::Play;
using harness::Seen;
namespace texts = core::texts;
namespace vk = core::vk;
namespace fs = std::filesystem;

const std::string kMain(texts::kWindowCaption);
const std::string kBox(texts::kBoxCaption);
const std::string kErrorBox(texts::kProgramName);

inline std::string str(const Rect& r) {
    return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The Windows game is run by Wine when WF_WINE names Wine's loader (wine64):
// tests/windows/wine_window.sh sets it, with the prefix and home folder Wine
// runs in, and ends Wine's server afterwards.
struct Wine {
    std::string loader;
    // Its server, beside it.
    std::string server() const { return (fs::path(loader).parent_path() / "wineserver").string(); }
};
inline std::optional<Wine> wineFromEnvironment() {
    const char* loader = std::getenv("WF_WINE");
    if (loader == nullptr || *loader == '\0') return std::nullopt;
    return Wine{loader};
}

// What a helper program (not the game) wrote and its exit code.
struct Ran {
    int exitCode = 0;
    std::string output;
};

class WindowTest;
// The game's window as it first shows: placed in the middle of the screen,
// with the game's icon, of the class a desktop entry expects.
void expectDressed(WindowTest& t, Window w);
// Where WF_WM_CLASS names the class a desktop entry expects of the game's
// windows (StartupWMClass), both names of WM_CLASS are it.
void expectClass(WindowTest& t, Window w);
// The box whose client area is `b` sits over the middle of the window `w`.
void expectCentredOver(WindowTest& t, const Rect& b, Window w);

class WindowTest : public harness::DrivenRun {
  public:
    WindowTest(std::string name, std::string game, std::string output)
        : DrivenRun(std::move(name), std::move(game), std::move(output)),
          wine(wineFromEnvironment()) {}

    harness::Desktop desk;
    const std::optional<Wine> wine;

    // The game's windows found by caption on the X server; the keys through XTEST.
    class XDriver : public harness::XTestKeys {
      public:
        explicit XDriver(WindowTest& t) : XTestKeys(t.desk), t_(t) {}
        Window main = 0;  // the game's window, once shown

        // The box as the game draws it, of the class a desktop entry expects,
        // over the middle of the game's window (once there is one).
        void waitForBox(harness::GameBox box, double seconds) override {
            const Window w = t_.waitForBox(caption(box), seconds);
            t_.expectBox(w, harness::boxText(box), harness::errorIcon(box),
                         "the box '" + caption(box) + "'");
            expectClass(t_, w);
            if (main != 0) expectCentredOver(t_, t_.desk.client(w), main);
        }
        // The X server's record of the keys it delivered tells whether the
        // press reached a window of the game's.
        void typeAsPlayer(std::string_view key) override {
            std::optional<Window> owned = main != 0 ? std::optional<Window>(main) : std::nullopt;
            for (const std::string& caption : {kBox, kErrorBox})
                if (!owned) owned = t_.desk.find(caption);
            if (!owned)
                throw Failure("no window of the game's to type " + std::string(key) + " to");
            harness::DeliveredKeys delivered(*owned);
            const harness::KeyRecord::Key pressed{true, keycode(key)};
            for (int tries = 1;; ++tries) {
                Driver::typeAsPlayer(key);
                const auto& got = delivered.keys();
                if (std::find(got.begin(), got.end(), pressed) != got.end()) return;
                if (tries == 10) {
                    throw Failure(std::string(key) +
                                  " typed 10 times, and no press reached a "
                                  "window of the game's; the last " +
                                  t_.desk.lastPress());
                }
                std::printf("%s went to no window of the game's (%s): typed again\n",
                            std::string(key).c_str(), t_.desk.lastPress().c_str());
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        }
        void waitForBoxShown(harness::GameBox box, double seconds) override {
            t_.desk.waitForWindow(caption(box), seconds, t_.game.get());
        }
        void waitForWindowShown() override {
            main = t_.desk.waitForWindow(kMain, 10, t_.game.get());
            t_.seededTo = std::time(nullptr);
        }
        void waitForBoxPressed(harness::GameBox box, double seconds) override {
            const Window w = t_.waitForBox(caption(box), seconds);
            t_.expectPicture(w,
                             harness::boxPicture(harness::boxText(box), harness::errorIcon(box),
                                                 t_.desk.screen().w, true)
                                 .face,
                             "the box '" + caption(box) + "', its OK button down");
        }
        void waitForBoxGone(harness::GameBox box) override {
            t_.desk.waitForGone(caption(box), 10, t_.game.get());
        }
        bool boxShown(harness::GameBox box) override {
            return t_.desk.find(caption(box)).has_value();
        }
        void clickOk(harness::GameBox box) override {
            const Rect face = t_.desk.client(shown(box));
            const Rect button = harness::boxPicture(harness::boxText(box), harness::errorIcon(box),
                                                    t_.desk.screen().w)
                                    .button;
            t_.desk.click(face.x + button.x + button.w / 2, face.y + button.y + button.h / 2);
        }
        void clickClose(harness::GameBox box) override { t_.close(shown(box)); }
        bool windowShown() override { return t_.desk.find(kMain).has_value(); }
        void waitForWindow(const std::vector<core::Components>& screens,
                           const std::string& what) override {
            const bool first = main == 0;
            if (first) {
                main = t_.waitForMain();
            } else {
                t_.waitForKeyboard(main, "the game's window");
            }
            if (screens.size() == 1) {
                t_.expectShows(main, screens[0], what);
                if (first) expectDressed(t_, main);
                return;
            }
            t_.waitForScreens(what, 10, [&](Frames& any, harness::Painter& painter) {
                for (const core::Components& screen : screens) any.add(what, painter.paint(screen));
            });
            if (first) expectDressed(t_, main);
        }
        Frames frames() override {
            const Rect area = t_.desk.client(main);
            return Frames(area.w, area.h);
        }
        PixelBuffer lookAtWindow() override { return t_.desk.lookAt(main); }
        Seen windowSettled() override { return t_.offScreen(main); }
        void closeWindow() override { t_.close(main); }

      private:
        Window shown(harness::GameBox box) {
            const std::optional<Window> w = t_.desk.find(caption(box));
            if (!w) throw Failure("the box '" + caption(box) + "' is not shown");
            return *w;
        }
        static const std::string& caption(harness::GameBox box) {
            return box == harness::GameBox::Error ? kErrorBox : kBox;
        }
        WindowTest& t_;
    };
    XDriver x{*this};
    harness::Driver& driver() override { return x; }

    // The command that runs the Windows program `program` under Wine, or
    // the program itself natively.
    std::vector<std::string> command(const std::string& program,
                                     const std::vector<std::string>& arguments = {}) const {
        std::vector<std::string> words;
        if (wine) words.push_back(wine->loader);
        words.push_back(program);
        words.insert(words.end(), arguments.begin(), arguments.end());
        return words;
    }

    // Runs a helper program to its end, in `directory` (the scratch folder
    // if not given), up to `seconds`.
    Ran run(const std::vector<std::string>& words, double seconds = 60,
            const fs::path& directory = {}) {
        const fs::path out = work() / ("helper-" + std::to_string(++helpers_));
        harness::Process helper(words, (directory.empty() ? work() : directory).string(),
                                out.string());
        Ran ran;
        try {
            ran.exitCode = helper.waitForExit(seconds);
        } catch (const Failure& failure) {
            throw Failure(words[0] + (words.size() > 1 ? " " + words[1] : std::string()) + ": " +
                          failure.what());
        }
        ran.output = helper.output();
        return ran;
    }

    // Wine's first start on a display brings up its services: the game's
    // first window may take a while.
    double firstWindowSeconds() const override { return wine ? 90 : 10; }

    // The game seeds its deal as the introduction box closes, after its
    // start and before its window shows (waitForMain).
    void start(const std::vector<std::string>& environment = {}) override {
        startIn(gamePath(), cwd(), environment);
    }
    // The record is the X server's (DeliveredKeys), from the introduction
    // box on; the pointer rests over the box.
    std::unique_ptr<harness::KeyRecord> startRecordingKeys() override {
        start();
        const Window intro = desk.waitForWindow(kBox, firstWindowSeconds(), game.get());
        auto record = std::make_unique<harness::DeliveredKeys>(intro);
        desk.pointerOver(intro);
        return record;
    }
    // The game `program` started in `directory`, as a shortcut starts it.
    // Where WF_WINE_COMPOSE is "none", Wine composes nothing either: its X11
    // driver drops every key press that its X input method takes for a dead
    // key or a Compose sequence (the key after it too), before any Windows
    // program sees it, where Windows hands on each. The game does the same
    // for itself on X11 (the Linux build); this lets the Windows build show
    // that it counts every key Wine hands on.
    void startIn(const std::string& program, const fs::path& directory,
                 std::vector<std::string> environment = {}) {
        const char* compose = std::getenv("WF_WINE_COMPOSE");
        if (wine && compose != nullptr && std::string_view(compose) == "none")
            environment.push_back("XCOMPOSEFILE=/dev/null");
        launch(command(program), directory, environment);
    }

    // The game's window, after the introduction box, with the pointer over
    // it and the keyboard on it, as a player has it before typing into it.
    Window waitForMain() {
        const Window w = desk.waitForWindow(kMain, 10, game.get());
        seededTo = std::time(nullptr);
        desk.pointerOver(w);
        waitForKeyboard(w, "the game's window");
        return w;
    }

    Window waitForIntro() { return waitForBox(kBox, firstWindowSeconds()); }

    // Waits for a message box and for it to have the keyboard, as a player
    // sees it before typing into it.
    Window waitForBox(const std::string& caption, double seconds) {
        const Window box = desk.waitForWindow(caption, seconds, game.get());
        waitForKeyboard(box, "the box '" + caption + "'");
        return box;
    }

    // Waits for the keyboard to be on `w`, named `what`.
    void waitForKeyboard(Window w, const std::string& what) {
        harness::waitFor(
            "the keyboard on " + what, 5,
            [&]() -> Seen {
                const Window f = keyboardOn();
                if (f == w) return harness::fine();
                return "it is on window " + std::to_string(f);
            },
            game.get());
    }

    // The window the keys typed now go to. Under Wine without a window
    // manager nobody sets the X focus: the keys go to the Wine window under
    // the pointer, and Wine hands them on to the window Windows has made
    // active.
    Window keyboardOn() {
        const Window f = desk.focus();
        if (f == 0 && wine && desk.keyboardFollowsPointer()) return desk.namedUnderPointer();
        return f;
    }

    // Starts the game, closes the introduction with Enter and waits for the
    // start scene in the game's window, with the pointer over it.
    Window startPlaying() {
        DrivenRun::startPlaying();
        return x.main;
    }

    // The picture the renderer draws for `screen` in the window's client area now.
    PixelBuffer draw(Window w, const core::Components& screen) {
        const Rect area = desk.client(w);
        return painter(area.w, area.h).paint(screen);
    }
    // The same for a client area of width x height.
    PixelBuffer draw(int width, int height, const core::Components& screen) {
        return painter(width, height).paint(screen);
    }
    static core::Components startScene() { return Play().now(); }

    // Waits until the window shows `screen` exactly as the renderer draws it
    // at the window's size of the moment (a window manager may still be
    // fitting the window into its frame), outside `ignore` (client
    // coordinates); on the deadline keeps the pictures.
    void expectShows(Window w, const core::Components& screen, const std::string& what,
                     double seconds = 10, const std::vector<Rect>& ignore = {}) {
        expectLook(
            w, [&] { return draw(w, screen); }, what, seconds, ignore);
    }
    // The same for a picture of a fixed size (a box's face).
    void expectPicture(Window w, const PixelBuffer& picture, const std::string& what) {
        expectLook(w, [&] { return picture; }, what, 10, {});
    }

    // Waits until the window shows `expectedNow()` outside `ignore`; on a
    // screen scaled by the whole `scale`, every scale x scale square of it
    // one pixel of the game's.
    void expectLook(Window w, const std::function<PixelBuffer()>& expectedNow,
                    const std::string& what, double seconds, const std::vector<Rect>& ignore,
                    int scale = 1) {
        PixelBuffer last;
        PixelBuffer expected;
        try {
            harness::waitFor(
                what, seconds,
                [&]() -> Seen {
                    if (const Seen off = offScreen(w)) return off;
                    expected = expectedNow();
                    last = desk.lookAt(w);
                    if (scale != 1) {
                        harness::Shrunk shrunk = harness::shrink(last, scale);
                        if (!shrunk.uneven.empty()) return shrunk.uneven;
                        last = std::move(shrunk.picture);
                    }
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
    using DrivenRun::waitForFrame;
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
    // Waits until the window shows the picture `gameNow(width, height)`,
    // drawn at the game's pixels that its client area holds at `scale`, as a
    // screen at that scale shows it (draw::shownAt).
    void expectAtScale(Window w, double scale, const std::function<PixelBuffer(int, int)>& gameNow,
                       const std::string& what) {
        expectLook(w,
                   [&] {
                       const Rect c = desk.client(w);
                       return draw::shownAt(gameNow(draw::gamePixelsFor(c.w, scale),
                                                    draw::gamePixelsFor(c.h, scale)),
                                            c.w, c.h, scale);
                   },
                   what, 20, {});
    }

    // The introduction box as a desktop at `scale` shows it: the renderer's
    // face for a screen as wide in game pixels, the box as large as the
    // face times the scale. Returns where its OK button shows on the screen.
    Rect expectIntroAtScale(Window box, double scale, const std::string& at) {
        const harness::BoxPicture picture = harness::boxPicture(
            texts::kIntroduction, false, static_cast<int>(desk.screen().w / scale));
        const PixelBuffer& face = picture.face;
        const Rect area = desk.client(box);
        if (area.w != draw::devicePixelsFor(face.width, scale) ||
            area.h != draw::devicePixelsFor(face.height, scale)) {
            throw Failure("the introduction box" + at + " is " + str(area) + ", for a face of " +
                          std::to_string(face.width) + "x" + std::to_string(face.height));
        }
        expectAtScale(
            box, scale, [&](int, int) { return face; }, "the introduction box" + at);
        const Rect ok = picture.button;
        return Rect{area.x + static_cast<int>(ok.x * scale),
                    area.y + static_cast<int>(ok.y * scale), static_cast<int>(ok.w * scale),
                    static_cast<int>(ok.h * scale)};
    }

    // The start scene in the game's window at `scale`.
    void expectStartAtScale(Window w, double scale, const std::string& at) {
        expectAtScale(
            w, scale,
            [&](int wide, int high) { return draw(wide, high, WindowTest::startScene()); },
            "the start scene" + at);
    }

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
        GameRun::expectExitZero(seconds);
        // Under Wine no window may stay behind the game (a dialog of Wine's).
        if (wine) {
            harness::waitFor("every window to go", 10, [&]() -> Seen {
                const std::vector<std::string> left = desk.shown();
                if (left.empty()) return harness::fine();
                std::string names;
                for (const std::string& name : left)
                    names += (names.empty() ? "'" : ", '") + name + "'";
                return "still shown: " + names;
            });
        }
    }

    // The frames of the flight after the space bar, at the window's size now.
    // Drawn before the space bar: the plane climbs on while they are drawn
    // (slowly, under the sanitizers on a busy machine).
    harness::Climb climb(Window w) {
        const Rect area = desk.client(w);
        return harness::climbFrames(area.w, area.h);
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

  private:
    // A window that a window manager is still placing may stand partly off the screen.
    Seen offScreen(Window w) {
        const Rect area = desk.client(w);
        if (draw::intersect(area, desk.screen()) == area) return harness::fine();
        return "the window at " + str(area) + ", partly off the screen";
    }

    harness::Painter& painter(int w, int h) {
        auto& p = painters_[{w, h}];
        if (!p) p = std::make_unique<harness::Painter>(w, h);
        return *p;
    }

    int helpers_ = 0;
    std::map<std::pair<int, int>, std::unique_ptr<harness::Painter>> painters_;
};

using Case = harness::Scenario<WindowTest>;
using Cases = harness::Scenarios<WindowTest>;

// Where the cases hold (harness::Scenario): on an X server alone, under a
// window manager, and for the Windows game under Wine.
inline const char* const kX = "bare openbox";
inline const char* const kXAndWine = "bare openbox wine";
// The same on a busy machine of their own: both cores taken, nothing else beside them.
inline const char* const kXAndWineAlone = "bare openbox wine serial";
inline const char* const kWine = "wine";

// The cases of the Windows game under Wine alone (wine_cases.cpp).
const Cases& wineCases();

}  // namespace window_test
