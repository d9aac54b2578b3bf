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
//   A failing comparison keeps its pictures in OUTPUT-DIR. With WF_WINE set
//   (tests/windows/wine_window.sh), GAME is the Windows game, run by Wine; the
//   cases named wine-* are for it alone (wine_cases.cpp).
#include "window_test.h"

#include "assets/pictures.h"
#include "game/game.h"

namespace window_test {
namespace {

// The frame of the window (with a window manager) or the client area
// (without one) is the 622 x 541 of the layout (times the desktop's
// `scale`), centred on the screen; under
// Wine that is the Windows window's size with its frame.
void expectPlacedWindow(WindowTest& t, Window w, double scale = 1) {
    const Rect screen = t.desk.screen();
    const int wide = draw::devicePixelsFor(core::Form::kWidth, scale);
    const int high = draw::devicePixelsFor(core::Form::kHeight, scale);
    const Rect want{(screen.w - wide) / 2, (screen.h - high) / 2, wide, high};
    if (t.wine && !t.desk.managed()) {
        // Under Wine the frame is Windows' own, which X does not show: the
        // client area is what it leaves of the 622 x 541, with edges of one
        // width at the sides and the bottom and the caption above.
        const Rect c = t.desk.client(w);
        const int left = c.x - want.x;
        const int right = want.right() - c.right();
        const int bottom = want.bottom() - c.bottom();
        const int top = c.y - want.y;
        if (left < 0 || left != right || left != bottom || top <= left) {
            throw Failure("the client area " + str(c) + " is not that of the window " + str(want) +
                          " with a Windows frame");
        }
        return;
    }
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

}  // namespace

void expectClass(WindowTest& t, Window w) {
    const char* wanted = std::getenv("WF_WM_CLASS");
    if (wanted == nullptr) return;
    const auto names = t.desk.windowClass(w);
    if (names[0] != wanted || names[1] != wanted) {
        throw Failure("the window's class is \"" + names[0] + "\", \"" + names[1] + "\", not " +
                      wanted);
    }
}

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

void expectDressed(WindowTest& t, Window w) {
    expectPlacedWindow(t, w);
    expectIcon(t, w);
    expectClass(t, w);
}

namespace {

// After a box the keyboard is the game window's again.
void expectFocus(WindowTest& t, Window w) {
    t.waitForKeyboard(w, "the game window again");
}

// No display at all: the game in the X server's environment with DISPLAY taken away.
const char* const kNoDisplay = "none timeout=60";

const Cases& cases() {
    static const Cases all{
        {"replay",
         {kXAndWine,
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
                                   if (!t.game->running())
                                       return "the game ended inside the replay";
                                   if (fs::exists(t.symbolFile()))
                                       return "F3 was handled inside the replay";
                                   return harness::fine();
                               });
              t.expectExitZero(40);
              if (!fs::exists(t.symbolFile()) || fs::file_size(t.symbolFile()) != 96) {
                  throw Failure("F3 typed during the replay was lost");
              }
          }}},
        {"resize",
         {kXAndWine,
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
              // Drawn before the space bar: the plane climbs on while they are.
              const harness::Climb climb = t.climb(w);
              t.desk.tap("space");
              t.waitForFrame(w, climb.frames, "a climb in the larger window", 10);
              t.close(w);
              t.expectExitZero(10);
          }}},
        {"xft-dpi",
         {"bare openbox env=WF_XVFB_SCREEN=2560x1440x24",
          [](WindowTest& t) {
              // An X11 desktop scaled 150 % or 200 % says so in Xft.dpi (144,
              // 192), in the screen's resources. The game's window and boxes
              // grow by the scale: the frame (or the window, without a window
              // manager) is 622 x 541 times it, centred; at 200 % every pixel
              // is a square of 2 x 2, at 150 % sharp bilinear.
              // The box's OK button takes a click where it shows.
              for (const auto& [dpi, scale] : {std::pair{144, 1.5}, std::pair{192, 2.0}}) {
                  const std::string at = " at Xft.dpi " + std::to_string(dpi);
                  t.desk.setResources("Xft.dpi:\t" + std::to_string(dpi) + "\n");
                  t.start();
                  const Window box = t.waitForIntro();
                  const Rect boxArea = t.desk.client(box);
                  const Rect ok = t.expectIntroAtScale(box, scale, at);
                  t.desk.click(ok.x + ok.w / 2, ok.y + ok.h / 2);
                  const Window w = t.waitForMain();
                  t.expectStartAtScale(w, scale, at);
                  expectPlacedWindow(t, w, scale);
                  const Rect area = t.desk.client(w);
                  std::printf("%s: the box %dx%d and the window %dx%d screen pixels\n",
                              at.c_str() + 1, boxArea.w, boxArea.h, area.w, area.h);
                  t.close(w);
                  t.expectExitZero(10);
              }
          }}},
        {"scale-setting",
         {"bare openbox env=WF_XVFB_SCREEN=2560x1440x24",
          [](WindowTest& t) {
              // On a desktop scaled 200 %, WEIHNACHTSFLUG_SCALE=1 gives one
              // screen pixel per game pixel, the window of today's size; 1.5
              // sets that scale instead of the desktop's.
              t.desk.setResources("Xft.dpi:\t192\n");
              for (const auto& [setting, scale] : {std::pair{"1", 1.0}, std::pair{"1.5", 1.5}}) {
                  const std::string at = std::string(" with WEIHNACHTSFLUG_SCALE=") + setting;
                  t.start({std::string("WEIHNACHTSFLUG_SCALE=") + setting});
                  t.waitForIntro();
                  t.desk.tap("Return");
                  t.desk.waitForGone(kBox, 10, t.game.get());
                  const Window w = t.waitForMain();
                  t.expectStartAtScale(w, scale, at);
                  expectPlacedWindow(t, w, scale);
                  t.close(w);
                  t.expectExitZero(10);
              }
          }}},
        {"landing",
         {kXAndWine,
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
          }}},
        {"box-dialog",
         {kXAndWine,
          [](WindowTest& t) {
              // The boxes are dialogs: of the dialog type, of a fixed size,
              // the landing box transient for (owned by) the game's window,
              // and with a window manager only a close button (no maximise,
              // no resize).
              // Under Wine only an owned window is of the dialog type, as
              // Windows knows no type but the owner; the introduction box
              // comes before the game's window and has none.
              const auto expectDialog = [&](Window box, const std::string& what, bool owned) {
                  const auto types = t.desk.atoms(box, "_NET_WM_WINDOW_TYPE");
                  if ((owned || !t.wine) &&
                      std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_DIALOG") ==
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
              expectDialog(intro, "the introduction box", false);
              t.desk.tap("Return");
              const Window w = t.waitForMain();
              t.desk.tap("Left");
              const Window box = t.waitForBox(kBox, 40);
              t.expectBox(box, texts::kLanding, false, "the landing box");
              expectDialog(box, "the landing box", true);
              if (t.desk.transientFor(box) != w)
                  throw Failure("the landing box is not transient for the game's window");
              t.desk.tap("Return");
              t.close(w);
              t.expectExitZero(10);
          }}},
        {"no-display",
         {kNoDisplay,
          [](WindowTest& t) {
              t.start({"DISPLAY", "WAYLAND_DISPLAY"});
              const int rc = t.game->waitForExit(10);
              if (rc != 0) throw Failure("exit code " + std::to_string(rc) + " without a display");
              if (t.game->output().find("weihnachtsflug: cannot open a window: no display") ==
                  std::string::npos) {
                  throw Failure("no message on standard error");
              }
          }}},
    };
    return all;
}

// Every case: those of any desktop, and those of the Windows game under Wine.
const Cases& allCases() {
    static const Cases all = [] {
        Cases merged = cases();
        merged.insert(wineCases().begin(), wineCases().end());
        const Cases shared = harness::sharedOn<WindowTest>({"bare", "openbox", "wine", "none"});
        merged.insert(shared.begin(), shared.end());
        return merged;
    }();
    return all;
}

}  // namespace
}  // namespace window_test

int main(int argc, char** argv) {
    using window_test::WindowTest;
    return harness::runCase<WindowTest>(argc, argv, window_test::allCases(), [](WindowTest* test) {
        const char* display = std::getenv("DISPLAY");
        return std::string("display ") + (display ? display : "(none)") +
               (test && test->desk.managed() ? ", with a window manager" : "");
    });
}
