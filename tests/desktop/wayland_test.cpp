// SPDX-License-Identifier: MIT
// Plays the real game on SDL's Wayland driver under a real compositor:
// Weston with its defaults (a closing window fades out, and the compositor
// goes on talking to it while it does), nested in Xvfb by
// scripts/with-weston.sh. Keys go through XTEST to Weston's X window, which
// hands them to the Wayland window that has the keyboard, and the pointer
// rests over the game's window. Wayland windows are no X windows: the game's
// window and its boxes are found on the screen by what they show, exactly as
// the game's renderer draws it (tests/support/frames.h).
//
// Usage: wayland_test CASE GAME OUTPUT-DIR   (under scripts/with-weston.sh)
//   A failing comparison keeps its pictures in OUTPUT-DIR.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "../support/desktop.h"
#include "../support/driver.h"
#include "../support/frames.h"
#include "../support/game_run.h"
#include "../support/weston.h"
#include "core/form.h"
#include "core/keys.h"
#include "core/texts.h"

namespace {

using draw::PixelBuffer;
using draw::Rect;
using harness::Failure;
using harness::Frames;
using harness::Play;
using harness::Seen;
namespace texts = core::texts;
namespace vk = core::vk;
namespace fs = std::filesystem;

std::string str(const Rect& r) {
    return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

int numberFrom(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

using harness::GameBox;

// What a failure calls each box.
std::string boxName(GameBox box) {
    switch (box) {
        case GameBox::Intro:
            return "the introduction box";
        case GameBox::Landing:
            return "the landing box";
        case GameBox::Error:
            break;
    }
    return "the error box";
}

class WaylandTest : public harness::DrivenRun {
  public:
    using DrivenRun::DrivenRun;

    harness::Desktop desk;
    harness::Weston weston{desk};
    const int scale = weston.scale();
    Rect client;  // the game window's client area on the screen, once seen

    // The game's windows found on Weston's output by what they show; the
    // keys through XTEST to Weston's X window.
    class WestonDriver : public harness::XTestKeys {
      public:
        explicit WestonDriver(WaylandTest& t) : XTestKeys(t.desk), t_(t) {}

        // Weston reads the keys from its X window and hands each on to the
        // window with the keyboard, as a wl_keyboard.key event of 24 bytes:
        // they are there once the held game's connection holds that many
        // bytes more.
        void typeWhileHeld(harness::Process& game, const std::function<void()>& typing) override {
            const std::size_t before = game.unreadBytes();
            const std::size_t from = t_.desk.keyEvents();
            typing();
            const std::size_t wanted = 24 * (t_.desk.keyEvents() - from);
            harness::waitFor("Weston to hand the keys on to the held game", 5, [&]() -> Seen {
                const std::size_t come = game.unreadBytes() - before;
                if (come >= wanted) return harness::fine();
                return std::to_string(come) + " of " + std::to_string(wanted) + " bytes";
            });
        }

        void waitForBox(GameBox box, double seconds) override { t_.waitForBox(box, seconds); }
        // Weston's look at a box or window tells nothing of the keyboard.
        void waitForBoxShown(GameBox box, double seconds) override { t_.waitForBox(box, seconds); }
        void waitForWindowShown() override { t_.waitForScene(Play().now(), "the start scene"); }
        void waitForBoxPressed(GameBox box, double seconds) override {
            t_.waitForBox(box, seconds, true);
        }
        void waitForBoxGone(GameBox box) override { t_.waitForBoxGone(box); }
        void clickOk(GameBox box) override {
            const Rect face = t_.waitForBox(box, 10);
            const Rect button = t_.boxPicture(box).button;
            t_.weston.clickAt(face.x + (button.x + button.w / 2) * t_.scale,
                              face.y + (button.y + button.h / 2) * t_.scale);
        }
        // The close button that libdecor draws at the right end of its title bar.
        void clickClose(GameBox box) override {
            t_.weston.clickCloseButton(t_.waitForBox(box, 10));
        }
        bool windowShown() override {
            if (!t_.client.empty()) return true;
            return t_.weston.find(harness::Painter(kWidth, kHeight).paint(Play().now()))
                .has_value();
        }
        // With its OK button up or down.
        bool boxShown(GameBox box) override {
            const PixelBuffer seen = t_.weston.look();
            for (const bool pressed : {false, true}) {
                if (t_.weston.find(t_.boxPicture(box, pressed).face, seen)) return true;
            }
            return false;
        }
        void waitForWindow(const std::vector<core::Components>& screens,
                           const std::string& what) override {
            t_.waitForScene(screens, what);
        }
        Frames frames() override { return Frames(kWidth, kHeight, t_.weston.pointerOn(t_.client)); }
        PixelBuffer lookAtWindow() override { return t_.weston.lookAt(t_.client); }
        void closeWindow() override { t_.weston.clickCloseButton(t_.client); }

      private:
        WaylandTest& t_;
    };
    WestonDriver driven{*this};
    harness::Driver& driver() override { return driven; }

    void start(const std::vector<std::string>& environment = {}) override {
        launch({gamePath()}, cwd(), environment);
    }

    // Weston's record, as the game's Wayland library logs every event it
    // gets (WAYLAND_DEBUG): the presses and releases Weston sent to the
    // game's surfaces, through SDL's keyboard (the first the game asks for;
    // the game's own listener of held keys has a second one, which gets the
    // same). A held key's repeats are the client's own on Wayland: they come
    // from SDL's event log, in the same output, in order.
    class WestonKeys : public harness::KeyRecord {
      public:
        WestonKeys(WaylandTest& t) : t_(t) {
            // A key's SDL scancode (its USB usage) to its X keycode.
            for (const auto& [name, scancode] : std::initializer_list<std::pair<std::string, int>>{
                     {"Return", 40}, {"Escape", 41}, {"space", 44}, {"F3", 60}, {"Left", 80}}) {
                byScancode_[scancode] = t.desk.keycode(name);
            }
            for (char c = '1'; c <= '9'; ++c)
                byScancode_[30 + c - '1'] = t.desk.keycode(std::string(1, c));
            for (char c = 'a'; c <= 'z'; ++c)
                byScancode_[4 + c - 'a'] = t.desk.keycode(std::string(1, c));
            // The German layout's own keys, where the keyboard has them.
            for (const harness::LayoutKey& k : harness::kGermanKeys) {
                if (XKeysymToKeycode(t.desk.display(), XStringToKeysym(k.name)) != 0)
                    byScancode_[k.scancode] = t.desk.keycode(k.name);
            }
        }
        const std::vector<Key>& keys() override {
            const std::string out = t_.gameOutput();
            for (std::size_t end; (end = out.find('\n', read_)) != std::string::npos;
                 read_ = end + 1) {
                const std::string line = out.substr(read_, end - read_);
                const std::size_t made = line.find(".get_keyboard(new id ");
                if (keyboard_.empty() && made != std::string::npos) {
                    keyboard_ = line.substr(made + 21, line.find(')', made) - made - 21);
                    continue;
                }
                unsigned serial = 0, time = 0, key = 0, state = 0;
                const std::size_t at = line.find(".key(");
                if (!keyboard_.empty() && at != std::string::npos &&
                    line.find("] " + keyboard_ + ".key(") != std::string::npos &&
                    std::sscanf(line.c_str() + at, ".key(%u, %u, %u, %u)", &serial, &time, &key,
                                &state) == 4) {
                    keys_.push_back({state == 1, key + 8});
                    // SDL makes the repeats due before a release as it gets
                    // the release: they log after it, and belong before it.
                    if (state == 1) {
                        releasing_.erase(key + 8);
                    } else {
                        releasing_[key + 8] = keys_.size() - 1;
                    }
                    continue;
                }
                const std::size_t code = line.find("scancode=");
                if (line.find("SDL EVENT: SDL_KEY") == std::string::npos ||
                    code == std::string::npos)
                    continue;
                const auto typed = byScancode_.find(std::atoi(line.c_str() + code + 9));
                if (typed == byScancode_.end()) throw Failure("a key not typed: " + line);
                if (line.find("SDL_KEYUP") != std::string::npos) {
                    releasing_.erase(typed->second);
                } else if (line.find("repeat=true") != std::string::npos) {
                    const Key repeat{true, typed->second};
                    const auto release = releasing_.find(typed->second);
                    if (release == releasing_.end()) {
                        keys_.push_back(repeat);
                    } else {
                        keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(release->second),
                                     repeat);
                        ++release->second;
                    }
                }
            }
            return keys_;
        }

      private:
        WaylandTest& t_;
        std::map<int, unsigned> byScancode_;
        std::string keyboard_;  // "wl_keyboard@N", SDL's
        // Releases Weston sent whose SDL_KEYUP has not logged yet, by key:
        // where they are in keys_.
        std::map<unsigned, std::size_t> releasing_;
        std::size_t read_ = 0;
        std::vector<Key> keys_;
    };
    std::unique_ptr<harness::KeyRecord> startRecordingKeys() override {
        start({"WAYLAND_DEBUG=client", "SDL_EVENT_LOGGING=1"});
        waitForBox(GameBox::Intro, 10);
        return std::make_unique<WestonKeys>(*this);
    }

    // Waits for `box` to show, its face exactly as the game draws it for
    // Weston's output; returns where its face is.
    Rect waitForBox(GameBox box, double seconds, bool pressed = false) {
        const harness::BoxPicture picture = boxPicture(box, pressed);
        Rect face;
        expectFound(boxName(box), seconds, {picture.face}, face);
        return face;
    }
    // Waits until the box shows nowhere, its OK button up or down.
    void waitForBoxGone(GameBox box) {
        const PixelBuffer up = boxPicture(box).face;
        const PixelBuffer down = boxPicture(box, true).face;
        harness::waitFor(
            boxName(box) + " gone", 10,
            [&]() -> Seen {
                const PixelBuffer seen = weston.look();
                for (const PixelBuffer* face : {&up, &down}) {
                    if (const auto at = weston.find(*face, seen)) return "it shows at " + str(*at);
                }
                return harness::fine();
            },
            game.get());
    }

    // Waits until the game's window shows `screen` exactly, wherever Weston
    // placed it; from then on `client` is where it is.
    void waitForScene(const core::Components& screen, const std::string& what,
                      double seconds = 10) {
        waitForScene(std::vector<core::Components>{screen}, what, seconds);
    }
    // The same for any of `screens`.
    void waitForScene(const std::vector<core::Components>& screens, const std::string& what,
                      double seconds = 10) {
        std::vector<PixelBuffer> expected;
        harness::Painter painter(kWidth, kHeight);
        for (const core::Components& screen : screens) expected.push_back(painter.paint(screen));
        const bool first = client.empty();
        expectFound(what, seconds, expected, client);
        // The game seeds its deal as the introduction box closes, before
        // its window shows.
        if (first) seededTo = std::time(nullptr);
    }

    // Fails unless the game still runs.
    void expectAlive(const std::string& when) {
        if (!game->running()) throw Failure(when + ": " + game->state());
    }

    static constexpr int kWidth = core::Form::kWidth;
    static constexpr int kHeight = core::Form::kHeight;

    harness::BoxPicture boxPicture(GameBox box, bool pressed = false) const {
        return harness::boxPicture(harness::boxText(box), harness::errorIcon(box),
                                   weston.logicalWidth(), pressed);
    }

  private:
    // Waits until one of `expected` shows on the screen; `at` is where.
    void expectFound(std::string_view what, double seconds,
                     const std::vector<PixelBuffer>& expected, Rect& at) {
        PixelBuffer last;
        try {
            harness::waitFor(
                what, seconds,
                [&]() -> Seen {
                    last = weston.look();
                    for (const PixelBuffer& picture : expected) {
                        if (const auto found = weston.find(picture, last)) {
                            at = *found;
                            return harness::fine();
                        }
                    }
                    return "it is nowhere on the screen";
                },
                game.get(), 50);
        } catch (const Failure& failure) {
            throw Failure(std::string(failure.what()) + "; " +
                          keep(std::string(what) + " (the screen)", last,
                               harness::magnify(expected.front(), scale)));
        }
    }
};

void expectSaid(WaylandTest& t, const std::string& words) {
    if (t.gameOutput().find(words) == std::string::npos) {
        throw Failure("the game did not say '" + words + "'");
    }
}

// Where the cases hold (harness::Scenario): on Weston; the one of a scaled
// desktop on Weston's output scaled 200 %.
const char* const kWeston = "weston";
const char* const kWestonScaled = "weston env=WF_WESTON_SCALE=2";

harness::Scenarios<WaylandTest> cases() {
    harness::Scenarios<WaylandTest> all{
        {"play",
         {kWeston,
          [](WaylandTest& t) {
              // The introduction shows before the window, and Enter closes it.
              t.start();
              t.waitForBox(GameBox::Intro, 10);
              const PixelBuffer start =
                  harness::Painter(WaylandTest::kWidth, WaylandTest::kHeight).paint(Play().now());
              harness::holdFor("no game window while the introduction is open", 0.3, [&]() -> Seen {
                  if (!t.weston.find(start)) {
                      return harness::fine();
                  }
                  return "the start scene shows";
              });
              t.desk.tap("Return");
              t.waitForBoxGone(GameBox::Intro);
              t.waitForScene(Play().now(), "the start scene");
              // F3 writes the symbols of the deal: the deal of the second the
              // game started in.
              t.desk.tap("F3");
              t.waitForFile(t.symbolFile(), 96, 5, "string.txt");
              std::ifstream in(t.symbolFile(), std::ios::binary);
              const std::string bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
              t.seedFromExport(bytes);
              // Space: the star goes and the plane climbs the runway.
              const harness::Climb climb = harness::climbFrames(
                  WaylandTest::kWidth, WaylandTest::kHeight, t.weston.pointerOn(t.client));
              t.desk.tap("space");
              t.waitForFrame(climb.frames, "the plane five pixels up the runway", 5,
                             [&](std::size_t i) -> Seen {
                                 if (climb.altitudes[i] >= climb.altitudes.front() + 5) {
                                     return harness::fine();
                                 }
                                 return climb.frames.name(i);
                             });
              // Left: off the track, fifteen errors, then the landing box;
              // Enter closes it and the tree shows.
              t.desk.tap("Left");
              t.waitForBox(GameBox::Landing, 45);
              t.desk.tap("Return");
              t.waitForBoxGone(GameBox::Landing);
              Play landed;
              landed.press(vk::Left, 60000);
              t.waitForScene(landed.now(), "the tree with its baubles covered");
              // The keyboard is the game's again: F3 writes the file anew.
              fs::remove(t.symbolFile());
              t.desk.tap("F3");
              t.waitForFile(t.symbolFile(), 96, 5,
                            "string.txt written by F3 after the landing box");
              // The close button of the window's title bar ends the game.
              t.weston.clickCloseButton(t.client);
              t.expectExitZero(10);
          }}},
        {"scale2",
         {kWestonScaled,
          [](WaylandTest& t) {
              // On an output scaled 200 %, every pixel of the scene is a square
              // of 2 x 2 screen pixels, and the scene is the start scene.
              if (t.scale != 2) throw Failure("run with WF_WESTON_SCALE=2");
              t.startPlaying();
              t.weston.clickCloseButton(t.client);
              t.expectExitZero(10);
          }}},
        {"no-window",
         {kWeston,
          [](WaylandTest& t) {
              // Told to use a driver without a screen, the game says so and ends.
              t.start({"SDL_VIDEODRIVER=dummy"});
              if (const int rc = t.game->waitForExit(10); rc != 0) {
                  throw Failure("exit code " + std::to_string(rc) + " with the dummy driver");
              }
              expectSaid(t, "cannot show a window: the video driver \"dummy\" has no screen");
              // A compositor that does not answer: the game gives up within seconds.
              const pid_t weston = numberFrom("WF_WESTON_PID", 0);
              if (weston <= 0 || kill(weston, SIGSTOP) != 0) throw Failure("cannot stop Weston");
              struct Resume {
                  pid_t pid;
                  ~Resume() { kill(pid, SIGCONT); }
              } resume{weston};
              const long long from = harness::nowMs();
              t.start();
              if (const int rc = t.game->waitForExit(30); rc != 0) {
                  throw Failure("exit code " + std::to_string(rc) +
                                " with a compositor that does not answer");
              }
              const long long took = harness::nowMs() - from;
              expectSaid(t, "cannot show a window: the window system did not answer within");
              if (took >= 8000) {
                  throw Failure("the game took " + std::to_string(took) + " ms to give up");
              }
          }}},
    };
    all.merge(harness::sharedOn<WaylandTest>({"weston"}));
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    return harness::runCase<WaylandTest>(argc, argv, cases(), [](WaylandTest*) {
        const char* display = std::getenv("WAYLAND_DISPLAY");
        return std::string("Wayland display ") + (display ? display : "(none)");
    });
}
