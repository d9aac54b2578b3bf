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

// A message box as the game shows it: its text, and whether it is the error box.
struct Box {
    std::string_view what;
    std::string text;
    bool error = false;
};
const Box kIntroBox{"the introduction box", std::string(texts::kIntroduction), false};
const Box kLandingBox{"the landing box", std::string(texts::kLanding), false};
const Box kErrorBox{"the error box", texts::errorBoxText(texts::cannotCreate(texts::kSymbolFile)),
                    true};

const Box& boxOf(harness::GameBox box) {
    switch (box) {
        case harness::GameBox::Intro:
            return kIntroBox;
        case harness::GameBox::Landing:
            return kLandingBox;
        case harness::GameBox::Error:
            break;
    }
    return kErrorBox;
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

        void waitForBox(harness::GameBox box, double seconds) override {
            t_.waitForBox(boxOf(box), seconds);
        }
        void waitForBoxGone(harness::GameBox box) override { t_.waitForBoxGone(boxOf(box)); }
        bool boxShown(harness::GameBox box) override {
            return t_.weston.find(t_.boxPicture(boxOf(box)).face).has_value();
        }
        void waitForWindow(const core::Components& screen, const std::string& what) override {
            t_.waitForScene(screen, what);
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

    // Waits for `box` to show, its face exactly as the game draws it for
    // Weston's output; returns where its face is.
    Rect waitForBox(const Box& box, double seconds, bool pressed = false) {
        const harness::BoxPicture picture = boxPicture(box, pressed);
        Rect face;
        expectFound(box.what, seconds, picture.face, face);
        return face;
    }
    // Waits until the box shows nowhere, its OK button up or down.
    void waitForBoxGone(const Box& box) {
        const PixelBuffer up = boxPicture(box).face;
        const PixelBuffer down = boxPicture(box, true).face;
        harness::waitFor(
            std::string(box.what) + " gone", 10,
            [&]() -> Seen {
                const PixelBuffer seen = weston.look();
                for (const PixelBuffer* face : {&up, &down}) {
                    if (const auto at = weston.find(*face, seen)) return "it shows at " + str(*at);
                }
                return harness::fine();
            },
            game.get());
    }

    // Closes the box whose face is at `face` as a player does: by Enter,
    // Escape or Space, a click on its OK button, or a click on the close
    // button that libdecor draws at the right end of its title bar.
    void closeBox(const Box& box, Rect face, std::string_view way) {
        if (way == "enter") {
            desk.tap("Return");
        } else if (way == "escape") {
            desk.tap("Escape");
        } else if (way == "space") {
            desk.tap("space");
        } else if (way == "ok") {
            const Rect button = boxPicture(box).button;
            weston.clickAt(face.x + (button.x + button.w / 2) * scale,
                           face.y + (button.y + button.h / 2) * scale);
        } else if (way == "close") {
            weston.clickCloseButton(face);
        } else {
            throw Failure("no way to close a box called '" + std::string(way) + "'");
        }
    }

    // Waits until the game's window shows `screen` exactly, wherever Weston
    // placed it; from then on `client` is where it is.
    void waitForScene(const core::Components& screen, const std::string& what,
                      double seconds = 10) {
        const PixelBuffer expected = harness::Painter(kWidth, kHeight).paint(screen);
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

    harness::BoxPicture boxPicture(const Box& box, bool pressed = false) const {
        return harness::boxPicture(box.text, box.error, weston.logicalWidth(), pressed);
    }

  private:
    void expectFound(std::string_view what, double seconds, const PixelBuffer& expected, Rect& at) {
        PixelBuffer last;
        try {
            harness::waitFor(
                what, seconds,
                [&]() -> Seen {
                    last = weston.look();
                    const auto found = weston.find(expected, last);
                    if (!found) return "it is nowhere on the screen";
                    at = *found;
                    return harness::fine();
                },
                game.get(), 50);
        } catch (const Failure& failure) {
            throw Failure(
                std::string(failure.what()) + "; " +
                keep(std::string(what) + " (the screen)", last, harness::magnify(expected, scale)));
        }
    }
};

// Each message box closed in one of the ways a player closes it: the game
// lives on through the box's close animation, and its window has the
// keyboard again.
void boxClosed(WaylandTest& t, const Box& box, std::string_view way) {
    t.start();
    const Rect intro = t.waitForBox(kIntroBox, 10);
    std::vector<std::string> keys{"F3"};
    if (box.text == kIntroBox.text) {
        t.closeBox(box, intro, way);
    } else {
        t.desk.tap("Return");
    }
    t.waitForBoxGone(kIntroBox);
    t.waitForScene(Play().now(), "the start scene");
    if (box.text == kLandingBox.text) {
        // Left: off the track, fifteen errors, then the landing box.
        Play flight;
        flight.press(vk::Left, 60000);
        t.desk.tap("Left");
        t.closeBox(box, t.waitForBox(box, 45), way);
        t.waitForBoxGone(box);
        t.waitForScene(flight.now(), "the tree with its baubles covered");
    } else if (box.text == kErrorBox.text) {
        // F3 cannot write string.txt where a folder of that name is in the
        // way: the error box. That F3 was a first key of the two-key entry;
        // the next key is a second one, and only the F3 after it writes.
        fs::create_directory(t.symbolFile());
        t.desk.tap("F3");
        t.closeBox(box, t.waitForBox(box, 10), way);
        t.waitForBoxGone(box);
        fs::remove(t.symbolFile());
        keys = {"F3", "F3"};
    }
    // The game outlives the box's close animation...
    harness::holdFor("the game running after " + std::string(box.what) + " closed", 1,
                     [&]() -> Seen {
                         if (t.game->running()) return harness::fine();
                         return t.game->state();
                     });
    // ... and the keys are its own again.
    t.desk.type(keys);
    t.waitForFile(t.symbolFile(), 96, 5, "string.txt written by F3 after the box");
    t.weston.clickCloseButton(t.client);
    t.expectExitZero(10);
}

void expectSaid(WaylandTest& t, const std::string& words) {
    if (t.gameOutput().find(words) == std::string::npos) {
        throw Failure("the game did not say '" + words + "'");
    }
}

// SDL's event log (SDL_EVENT_LOGGING=1) in the game's output: the keys the
// game's window got, by scancode.
class SdlLog {
  public:
    explicit SdlLog(WaylandTest& t) : t_(t) {}

    // The game's window: Left went down in it.
    std::string window() const {
        const std::string out = t_.gameOutput();
        const std::size_t at = out.find("repeat=false scancode=80 ");
        const std::size_t line = out.rfind("SDL_KEYDOWN", at);
        const std::size_t id = out.find("windowid=", line);
        if (at == std::string::npos || line == std::string::npos || id > at) {
            throw Failure("no Left in SDL's event log");
        }
        return out.substr(id, out.find(' ', id) - id);
    }
    // How many presses (or repeats) of `scancode` the game's window got.
    int presses(int scancode, bool repeat) const {
        const std::string w = window();
        std::istringstream out(t_.gameOutput());
        int n = 0;
        for (std::string line; std::getline(out, line);) {
            if (line.find("SDL_KEYDOWN") != std::string::npos &&
                line.find(w + " ") != std::string::npos &&
                line.find(std::string("repeat=") + (repeat ? "true" : "false") +
                          " scancode=" + std::to_string(scancode) + " ") != std::string::npos) {
                ++n;
            }
        }
        return n;
    }
    void waitForRelease(int scancode) const {
        harness::waitFor(
            "the release of scancode " + std::to_string(scancode) + " in the game's window", 5,
            [&]() -> Seen {
                const std::string w = window();
                std::istringstream out(t_.gameOutput());
                for (std::string line; std::getline(out, line);) {
                    if (line.find("SDL_KEYUP") != std::string::npos &&
                        line.find(w + " ") != std::string::npos &&
                        line.find(" scancode=" + std::to_string(scancode) + " ") !=
                            std::string::npos) {
                        return harness::fine();
                    }
                }
                return "no such release in SDL's event log";
            });
    }

  private:
    WaylandTest& t_;
};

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
              t.waitForBox(kIntroBox, 10);
              const PixelBuffer start =
                  harness::Painter(WaylandTest::kWidth, WaylandTest::kHeight).paint(Play().now());
              harness::holdFor("no game window while the introduction is open", 0.3, [&]() -> Seen {
                  if (!t.weston.find(start)) {
                      return harness::fine();
                  }
                  return "the start scene shows";
              });
              t.desk.tap("Return");
              t.waitForBoxGone(kIntroBox);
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
              t.waitForBox(kLandingBox, 45);
              t.desk.tap("Return");
              t.waitForBoxGone(kLandingBox);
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
        {"space-held-into-box",
         {kWeston,
          [](WaylandTest& t) {
              // Space pressed in the pause of the fifteenth error and held:
              // the landing box takes the keyboard with the key down, and the
              // release SDL makes up as the game's window loses it is not the
              // player's, so the box stays open; F2 typed meanwhile is the
              // box's, not a help. The real release comes to the box and
              // closes it.
              t.startPlaying();
              t.typeInLastPause({});
              // The box shows its OK button pressed while the space bar is down.
              t.desk.press("space");
              t.waitForBox(kLandingBox, 10, true);
              t.desk.tap("F2");
              const PixelBuffer landing =
                  harness::boxPicture(kLandingBox.text, false, t.weston.logicalWidth(), true).face;
              harness::holdFor("the landing box open while the space bar is held", 0.5,
                               [&]() -> Seen {
                                   if (t.weston.find(landing)) return harness::fine();
                                   return "it has gone";
                               });
              t.desk.release("space");
              t.waitForBoxGone(kLandingBox);
              Play flight;
              flight.press(vk::Left, 60000);
              t.waitForScene(flight.now(), "the tree with its baubles covered");
              // No help: the tree stays as it is.
              Frames tree(WaylandTest::kWidth, WaylandTest::kHeight, t.weston.pointerOn(t.client));
              tree.add(
                  "the tree",
                  harness::Painter(WaylandTest::kWidth, WaylandTest::kHeight).paint(flight.now()));
              harness::holdFor("the tree without a help", 1, [&]() -> Seen {
                  if (tree.find(t.weston.lookAt(t.client))) return harness::fine();
                  return "the window shows something else";
              });
              t.weston.clickCloseButton(t.client);
              t.expectExitZero(10);
          }}},
        {"enter-held-past-box",
         {kWeston,
          [](WaylandTest& t) {
              // Enter held down on the landing box closes it as it goes down
              // and is still down when the game's window gets the keyboard
              // back: its repeats there are the game's, each a key of the
              // two-key entry, and its release comes to the window. SDL's
              // event log tells how many repeats the window got; the game's
              // picture after the key 1 tells that it handled each of them.
              t.start({"SDL_EVENT_LOGGING=1"});
              t.waitForBox(kIntroBox, 10);
              t.desk.tap("Return");
              t.waitForBoxGone(kIntroBox);
              t.waitForScene(Play().now(), "the start scene");
              t.desk.tap("Left");
              t.waitForBox(kLandingBox, 45);
              t.desk.press("Return");
              Play flight;
              flight.press(vk::Left, 60000);
              t.waitForScene(flight.now(), "the tree with its baubles covered");
              // Well past the keyboard's repeat delay.
              std::this_thread::sleep_for(harness::Ms(1000));
              t.desk.release("Return");
              const SdlLog log(t);
              log.waitForRelease(40);
              if (log.presses(40, false) != 0) {
                  throw Failure("an Enter the player did not press went to the game's window");
              }
              const int repeats = log.presses(40, true);
              if (repeats == 0)
                  throw Failure("no repeat of the held Enter came to the game's window");
              // Each repeat a key of the two-key entry, then the key 1.
              t.desk.tap("1");
              Frames after(WaylandTest::kWidth, WaylandTest::kHeight, t.weston.pointerOn(t.client));
              harness::Painter painter(WaylandTest::kWidth, WaylandTest::kHeight);
              for (std::int64_t seed = t.seededFrom - 1; seed <= t.seededTo + 1; ++seed) {
                  Play play(seed);
                  play.press(vk::Left, 60000);
                  for (int i = 0; i < repeats; ++i) play.press(vk::Return);
                  play.press('1');
                  after.add("the key 1 after " + std::to_string(repeats) +
                                " repeats of Enter, the deal of second " + std::to_string(seed),
                            painter.paint(play.now()));
              }
              t.waitForFrame(
                  after, "the key 1 handled after " + std::to_string(repeats) + " repeats of Enter",
                  5);
              t.weston.clickCloseButton(t.client);
              t.expectExitZero(10);
          }}},
    };
    all.merge(harness::sharedOn<WaylandTest>({"weston"}));
    for (const Box* box : {&kIntroBox, &kLandingBox, &kErrorBox}) {
        const std::string name = box == &kIntroBox     ? "intro"
                                 : box == &kLandingBox ? "landing"
                                                       : "error";
        for (const char* way : {"enter", "escape", "space", "ok", "close"}) {
            all["box-" + name + "-" + way] = {
                kWeston, [box, way](WaylandTest& t) { boxClosed(t, *box, way); }};
        }
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    return harness::runCase<WaylandTest>(argc, argv, cases(), [](WaylandTest*) {
        const char* display = std::getenv("WAYLAND_DISPLAY");
        return std::string("Wayland display ") + (display ? display : "(none)");
    });
}
