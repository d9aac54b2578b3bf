// SPDX-License-Identifier: MIT
// The scenarios that hold on more than one desktop, each written once through
// the driver (tests/support/driver.h) and named once, with the desktops it
// holds on: window_test runs those of X11 (bare, openbox) and Wine,
// wayland_test those of Weston. The key-timing stress is in key_stress.cpp.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <thread>
#include <utility>

#include "../support/driver.h"
#include "core/form.h"
#include "core/keys.h"
#include "game/game.h"

namespace harness {

namespace {

// The tree after the landing box, its baubles covered.
core::Components landed() {
    Play flight;
    flight.press(core::vk::Left, 60000);
    return flight.now();
}

// The frames of the game's window with `screen` as the only one.
Frames only(DrivenRun& t, const std::string& name, const core::Components& screen) {
    Frames frames = t.driver().frames();
    frames.add(name, Painter(frames.width(), frames.height()).paint(screen));
    return frames;
}

// The game's window keeps showing `screen` for `seconds`.
void expectStays(DrivenRun& t, const std::string& what, const core::Components& screen,
                 double seconds) {
    const Frames frames = only(t, what, screen);
    holdFor(what, seconds, [&]() -> Seen {
        if (frames.find(t.driver().lookAtWindow())) return fine();
        return "the window shows something else";
    });
}

// The game's window shows the tree with its baubles covered within
// `seconds`, and the landing box never shows meanwhile (where `noBox`).
void expectTree(DrivenRun& t, const std::string& what, double seconds, bool noBox) {
    t.waitForFrame(only(t, "the tree", landed()), what, seconds, nullptr, [&] {
        if (noBox && t.driver().boxShown(GameBox::Landing)) throw Failure("the landing box showed");
    });
}

// A box closed in one of the ways a player closes it: a key (Enter, Esc,
// Space), a click on its OK button or on its close button. The game lives on
// (under Weston, through the box's close animation), and the keys are its
// own again: F3 writes string.txt.
void boxClosed(DrivenRun& t, GameBox box, std::string_view way) {
    const auto close = [&] {
        if (way == "ok") {
            t.driver().clickOk(box);
        } else if (way == "close") {
            t.driver().clickClose(box);
        } else {
            t.driver().tap(way == "enter" ? "Return" : way == "escape" ? "Escape" : "space");
        }
    };
    t.start();
    t.driver().waitForBox(GameBox::Intro, t.firstWindowSeconds());
    std::vector<std::string> keys{"F3"};
    if (box == GameBox::Intro) {
        // The introduction shows before the window: no game window while it is open.
        holdFor("no game window while the introduction is open", 0.3, [&]() -> Seen {
            if (!t.driver().windowShown()) return fine();
            return "the game's window shows";
        });
        close();
    } else {
        t.driver().tap("Return");
    }
    t.driver().waitForBoxGone(GameBox::Intro);
    t.driver().waitForWindow({Play().now()}, "the start scene");
    if (box == GameBox::Landing) {
        // Left: off the track, fifteen errors, then the landing box.
        t.driver().tap("Left");
        t.driver().waitForBox(box, 45);
        close();
        t.driver().waitForBoxGone(box);
        t.driver().waitForWindow({landed()}, "the tree with its baubles covered");
    } else if (box == GameBox::Error) {
        // F3 cannot write string.txt where a folder of that name is in the
        // way: the error box. That F3 was a first key of the two-key entry;
        // the next key is a second one, and only the F3 after it writes.
        std::filesystem::create_directory(t.symbolFile());
        t.driver().tap("F3");
        t.driver().waitForBox(box, 10);
        close();
        t.driver().waitForBoxGone(box);
        std::filesystem::remove(t.symbolFile());
        keys = {"F3", "F3"};
    }
    holdFor("the game running after the box closed", 1, [&]() -> Seen {
        if (t.game->running()) return fine();
        return t.game->state();
    });
    t.driver().type(keys);
    t.waitForFile(t.symbolFile(), 96, 5, "string.txt written by F3 after the box");
    t.driver().closeWindow();
    t.expectExitZero(10);
}

// Where Enter goes down: in the pause of the fifteenth error, so that the
// landing box takes its press as it opens and never shows, or on the landing
// box once it shows, so that the game's window gets the keyboard back with
// Enter still down.
enum class EnterOn { LastPause, Box };

// Enter held: its press closes the landing box, and the repeats after it
// reach the game's window, each a key of the two-key entry; its release comes
// there too. The window system's record tells how many repeats the game's
// windows got; the picture after the key 1 tells that the game handled each
// of them and no press more.
void enterHeld(DrivenRun& t, EnterOn on) {
    const std::unique_ptr<KeyRecord> record = t.startRecordingKeys();
    t.driver().waitForBox(GameBox::Intro, t.firstWindowSeconds());
    t.driver().tap("Return");
    t.driver().waitForBoxGone(GameBox::Intro);
    t.driver().waitForWindow({Play().now()}, "the start scene");
    std::size_t from = 0;
    const auto pressEnter = [&] {
        from = record->keys().size();
        t.driver().press("Return");
    };
    if (on == EnterOn::LastPause) {
        t.typeInLastPause(pressEnter);
    } else {
        t.driver().tap("Left");
        t.driver().waitForBox(GameBox::Landing, 45);
        pressEnter();
    }
    const unsigned enter = t.driver().keycode("Return");
    const auto presses = [&] {
        const auto& keys = record->keys();
        return std::count(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end(),
                          KeyRecord::Key{true, enter});
    };
    expectTree(t, "the tree, the landing box closed", 10, on == EnterOn::LastPause);
    // The first press is the box's; then a few repeats.
    waitFor("three repeats of Enter", 10, [&]() -> Seen {
        if (presses() >= 4) return fine();
        return std::to_string(presses()) + " presses";
    });
    t.driver().release("Return");
    waitFor("the release of Enter", 5, [&]() -> Seen {
        if (record->keys().back() == KeyRecord::Key{false, enter}) return fine();
        return "not yet";
    });
    const int repeats = static_cast<int>(presses()) - 1;
    std::printf("Enter held past the landing box: %d repeats\n", repeats);
    t.driver().tap("1");
    Frames after = t.driver().frames();
    Painter painter(after.width(), after.height());
    for (std::int64_t seed = t.seededFrom - 1; seed <= t.seededTo + 1; ++seed) {
        Play play(seed);
        play.press(core::vk::Left, 60000);
        for (int i = 0; i < repeats; ++i) play.press(core::vk::Return);
        play.press('1');
        after.add("the key 1 after " + std::to_string(repeats) +
                      " repeats of Enter, the deal of second " + std::to_string(seed),
                  painter.paint(play.now()));
    }
    t.waitForFrame(after,
                   "the key 1 handled after " + std::to_string(repeats) + " repeats of Enter", 5);
    t.driver().closeWindow();
    t.expectExitZero(10);
}

// Keys typed on the German layout, a stroke at a time: keys alone, or
// typed while `held` is down (AltGr). `codes` are the key presses the game
// gets of the stroke, one each. AltGr is one key on X11 and Wayland, and so
// under Wine, which takes the X server's keys; Windows sends two for it
// (Control, then Alt), which no desktop here can.
struct LayoutStroke {
    std::vector<std::string> keys;
    std::vector<std::uint16_t> codes;
    std::string held;
};

// The tree after the landing and then every stroke typed, one screen at a
// time: each stroke's presses counted in the two-key entry, whose labels and
// baubles show the count, so that a key lost or doubled shows in the window.
void typedOnLayout(DrivenRun& t, const std::vector<LayoutStroke>& strokes) {
    t.startPlaying();
    t.driver().tap("Left");
    t.driver().waitForBox(GameBox::Landing, 45);
    t.driver().tap("Return");
    t.driver().waitForBoxGone(GameBox::Landing);
    t.driver().waitForWindow({landed()}, "the tree with its baubles covered");
    std::vector<std::uint16_t> sent;
    std::string typed;
    for (const LayoutStroke& stroke : strokes) {
        if (!stroke.held.empty()) t.driver().press(stroke.held);
        t.driver().type(stroke.keys);
        if (!stroke.held.empty()) t.driver().release(stroke.held);
        sent.insert(sent.end(), stroke.codes.begin(), stroke.codes.end());
        typed +=
            (typed.empty() ? "" : ", ") + (stroke.held.empty() ? std::string() : stroke.held + "+");
        for (const std::string& k : stroke.keys) typed += k + " ";
        t.waitForScreens(
            "the tree after " + typed + "(" + std::to_string(sent.size()) + " key presses)", 5,
            [&](Frames& expected, Painter& painter) {
                for (std::int64_t seed = t.seededFrom - 1; seed <= t.seededTo + 1; ++seed) {
                    Play play(seed);
                    play.press(core::vk::Left, 60000);
                    for (const std::uint16_t key : sent) play.press(key);
                    expected.add("the deal of second " + std::to_string(seed),
                                 painter.paint(play.now()));
                }
            });
    }
    t.driver().closeWindow();
    t.expectExitZero(10);
}

// The German layout, with the Compose key on the menu key: a dead key and
// the key after it are two key presses, whether they compose or not; so is
// each key of a Compose sequence. The game counts key presses, never text:
// K ^ M leaves M the first key of a pair. (Wine would drop the keys its input
// method composes: WF_WINE_COMPOSE, window_test.h.)
void deadKeys(DrivenRun& t) {
    namespace vk = core::vk;
    typedOnLayout(t, {
                         {{"k", "dead_circumflex", "m"}, {'K', vk::Oem5, 'M'}, ""},
                         {{"dead_circumflex", "a"}, {vk::Oem5, 'A'}, ""},
                         {{"dead_acute", "e"}, {vk::Oem6, 'E'}, ""},
                         {{"dead_acute", "dead_acute"}, {vk::Oem6, vk::Oem6}, ""},
                         {{"Multi_key", "o", "c"}, {vk::Apps, 'O', 'C'}, ""},
                         {{"q"}, {vk::Menu, 'Q'}, "ISO_Level3_Shift"},
                         {{"f"}, {'F'}, ""},
                     });
}

}  // namespace

const Shared& sharedScenarios() {
    static const Shared all{
        {"enter-f2",
         {"bare openbox wine weston",
          [](DrivenRun& t) {
              // Enter then F2 typed in the pause of the fifteenth error: the
              // box takes the waiting keys up to Enter, which closes it before
              // it shows, and the game gets F2: the help replay of the deal,
              // then the tree with one help counted.
              t.startPlaying();
              t.typeInLastPause({"Return", "F2"});
              const DrivenRun::Help help = t.helpAfterLanding();
              t.waitForFrame(help.replay, "the help replay after the landing box", 8, nullptr, [&] {
                  if (t.driver().boxShown(GameBox::Landing))
                      throw Failure("the landing box showed");
              });
              t.waitForFrame(help.after, "the tree after the replay, one help counted", 30);
              t.driver().closeWindow();
              t.expectExitZero(10);
          }}},
        {"dead-keys",
         {"bare openbox wine weston env=WF_KEYBOARD_LAYOUT=de env=WF_KEYBOARD_OPTIONS=compose:menu "
          "env=WF_WINE_COMPOSE=none",
          deadKeys}},
        // The same with an input method running, as on GNOME and KDE: its
        // daemon takes no key from the game, and hands on none twice.
        {"dead-keys-ibus",
         {"bare weston env=WF_KEYBOARD_LAYOUT=de env=WF_KEYBOARD_OPTIONS=compose:menu "
          "env=WF_INPUT_METHOD=ibus",
          deadKeys}},
        {"dead-keys-fcitx5",
         {"bare weston env=WF_KEYBOARD_LAYOUT=de env=WF_KEYBOARD_OPTIONS=compose:menu "
          "env=WF_INPUT_METHOD=fcitx5",
          deadKeys}},
        {"climb",
         {"bare openbox wine weston",
          [](DrivenRun& t) {
              // The plane climbs straight up the runway, a pixel a tick of
              // Timer1, and never faster than the ticks the time between the
              // looks holds: ticks it missed are not made up. (A busy machine
              // may hold the game back, so how slow it may be is no test
              // here; the pace on the game's own clock is a unit test's.)
              t.startPlaying();
              const Frames shape = t.driver().frames();
              const Climb c = climbFrames(shape.width(), shape.height(), shape.ignore());
              t.driver().tap("space");
              const auto first = t.waitForFrame(c.frames, "the plane after the space bar", 10);
              const int from = c.altitudes[first.frame];
              const auto second = t.waitForFrame(c.frames, "the plane 28 pixels higher", 10,
                                                 [&](std::size_t i) -> Seen {
                                                     const int rise = c.altitudes[i] - from;
                                                     if (rise >= 28) return fine();
                                                     return "it rose " + std::to_string(rise);
                                                 });
              const int rise = c.altitudes[second.frame] - from;
              const long long most = (second.to - first.from) / core::kTimer1Ms + 1;
              if (rise > most) {
                  throw Failure("the plane rose " + std::to_string(rise) +
                                " pixels, more than the " + std::to_string(most) +
                                " ticks of the time between the looks");
              }
              t.driver().closeWindow();
              t.expectExitZero(10);
          }}},
        {"close-off-track",
         {"bare openbox wine weston",
          [](DrivenRun& t) {
              // The first error shows the star and pauses the game for 1.5 s.
              // A close request inside the pause waits for its end.
              t.startPlaying();
              const Frames shape = t.driver().frames();
              const OffTrack offTrack =
                  offTrackPauses(shape.width(), shape.height(), shape.ignore());
              const Frames& pauses = offTrack.frames;
              long long cleanFrom = nowMs();
              t.driver().tap("Left");
              waitFor(
                  "the first error's star", 20,
                  [&]() -> Seen {
                      const long long at = nowMs();
                      const auto i = pauses.find(t.driver().lookAtWindow());
                      if (i && offTrack.errors[*i] == 1) return fine();
                      cleanFrom = at;  // the pause began after this look
                      return i ? pauses.name(*i) : "no error yet";
                  },
                  t.game.get());
              t.driver().closeWindow();
              t.expectExitZero(10);
              const long long took = nowMs() - cleanFrom;
              if (took < game::kPauseMs)
                  throw Failure("the game ended " + std::to_string(took) + " ms into the pause");
          }}},
        {"box-space",
         {"bare openbox wine weston",
          [](DrivenRun& t) {
              // Space held 1.2 s on the introduction box: the box closes when
              // the key is let go, and the key's repeats while it is held are
              // the box's, so the star still stands at the foot of the runway.
              t.start();
              t.driver().waitForBox(GameBox::Intro, t.firstWindowSeconds());
              t.driver().press("space");
              // Held well past the keyboard's repeat delay: the box stays all along.
              holdFor("the box open while the space bar is held", 1.2, [&]() -> Seen {
                  if (t.driver().boxShown(GameBox::Intro)) return fine();
                  return "the box went";
              });
              t.driver().release("space");
              t.driver().waitForBoxGone(GameBox::Intro);
              t.driver().waitForWindow({Play().now()}, "the start scene");
              // A repeat that reached the game would start the climb.
              expectStays(t, "the start scene unchanged", Play().now(), 1);
              t.driver().closeWindow();
              t.expectExitZero(10);
          }}},
        {"export",
         {"bare openbox wine weston",
          [](DrivenRun& t) {
              // F3 writes the deal the game made from the second it started.
              t.startPlaying();
              t.driver().tap("F3");
              t.waitForFile(t.symbolFile(), 96, 10, "string.txt with 96 bytes");
              t.expectDeal(t.symbolFile());
              t.driver().closeWindow();
              t.expectExitZero(10);
          }}},
        {"export-error",
         {"bare openbox wine weston",
          [](DrivenRun& t) {
              // A folder in the way: the error box over the window; the loop
              // goes on. The space bar closes the box; the next is the game's
              // and starts the climb.
              t.startPlaying();
              std::filesystem::create_directory(t.symbolFile());
              t.driver().tap("F3");
              t.driver().waitForBox(GameBox::Error, 10);
              t.driver().tap("space");
              t.driver().waitForBoxGone(GameBox::Error);
              if (!std::filesystem::is_directory(t.symbolFile()))
                  throw Failure("the folder in the way was touched");
              t.driver().waitForWindow({Play().now()}, "the start scene after the error");
              const Frames shape = t.driver().frames();
              const Climb climb = climbFrames(shape.width(), shape.height(), shape.ignore());
              t.driver().tap("space");
              t.waitForFrame(climb.frames, "a climb after the error", 10);
              t.driver().closeWindow();
              t.expectExitZero(10);
          }}},
        {"close-landing-box",
         {"bare openbox wine",
          [](DrivenRun& t) {
              // A close request while the landing box is open waits for the box.
              // (Weston places the box where it likes, over the window's close
              // button too: there the click may be the box's.)
              t.startPlaying();
              t.driver().tap("Left");
              t.driver().waitForBox(GameBox::Landing, 40);
              t.driver().closeWindow();
              holdFor("the landing box and the game to stay after the close request", 0.5,
                      [&]() -> Seen {
                          if (!t.driver().boxShown(GameBox::Landing))
                              return "the landing box went with the close request";
                          if (!t.game->running()) return "the game ended with the landing box open";
                          return fine();
                      });
              t.driver().tap("Return");
              t.expectExitZero(10);
          }}},
        {"box-enter",
         {"bare openbox wine weston",
          [](DrivenRun& t) {
              // Enter typed in the pause of the fifteenth error closes the
              // landing box as it opens: it never shows, and the tree follows.
              t.startPlaying();
              t.typeInLastPause({"Return"});
              expectTree(t, "the tree without a landing box", 4, true);
              t.driver().closeWindow();
              t.expectExitZero(10);
          }}},
        {"box-steer",
         {"bare openbox wine weston",
          [](DrivenRun& t) {
              // Left typed in the pause of the fifteenth error waits for the
              // landing box, which takes it. Had it reached the game, the plane
              // would drift on into further errors and a second box, and as a
              // key of the two-key entry it would make the next F3 a second
              // key, which writes nothing.
              t.startPlaying();
              t.typeInLastPause({"Left"});
              t.driver().waitForBox(GameBox::Landing, 10);
              t.driver().tap("Return");
              t.driver().waitForBoxGone(GameBox::Landing);
              // The tree, with the keyboard back on the game's window (keys
              // typed at once after a box are the key stress's).
              t.driver().waitForWindow({landed()}, "the tree with its baubles covered");
              t.driver().tap("F3");
              t.waitForFile(t.symbolFile(), 96, 2,
                            "string.txt after F3 (Left must not have reached the game)");
              holdFor("no second landing box", 1.6, [&]() -> Seen {
                  if (!t.driver().boxShown(GameBox::Landing)) return fine();
                  return "a landing box";
              });
              t.driver().closeWindow();
              t.expectExitZero(10);
          }}},
        {"space-let-go-in-box",
         {"bare openbox wine weston",
          [](DrivenRun& t) {
              // Space pressed in the pause of the fifteenth error and let go as
              // soon as the landing box has the keyboard, before the keyboard
              // repeats it: the press was the box's, and the release that
              // comes to the box closes it. The keys are the game's again: F2
              // is the help.
              t.startPlaying();
              const DrivenRun::Help help = t.helpAfterLanding();
              t.typeInLastPause([&] { t.driver().press("space"); });
              t.driver().waitForBoxPressed(GameBox::Landing, 10);
              t.driver().release("space");
              t.driver().waitForBoxGone(GameBox::Landing);
              t.driver().waitForWindow({landed()}, "the tree with its baubles covered");
              t.expectHelpAfterBox(help);
          }}},
        {"busy-enter",
         {"bare openbox wine weston serial",
          [](DrivenRun& t) {
              // A busy machine, and the keys typed as a player types them: no
              // wait for the keyboard to come to a window, each key pressed and
              // released at once (and typed again if it went to another
              // window). The introduction's release then reaches the game with
              // the box going. Enter closes the landing box too, and is not the
              // game's: F2 after it is the help.
              const BusyMachine busy;
              t.start();
              t.driver().waitForBoxShown(GameBox::Intro, t.firstWindowSeconds());
              t.driver().typeAsPlayer("Return");
              t.driver().waitForWindowShown();
              std::this_thread::sleep_for(Ms(300));  // the player sees the window
              t.driver().typeAsPlayer("Left");
              t.driver().waitForBoxShown(GameBox::Landing, 60);
              std::this_thread::sleep_for(Ms(500));  // and reads the box
              t.driver().typeAsPlayer("Return");
              t.driver().waitForBoxGone(GameBox::Landing);
              t.expectHelpAfterBox(t.helpAfterLanding());
          }}},
        {"flood",
         {"bare openbox wine weston",
          [](DrivenRun& t) {
              // 2,000 keys typed during the 24-s help replay all come
              // afterwards, in order. They are the sixteen pairs, each after a
              // run of 'x' (no symbol, but a key of the two-key entry) of even
              // length: one key lost, doubled or swapped puts a pair out of
              // step with the entry, leaves it unsolved and the game unwon.
              t.startPlaying();
              t.driver().tap("Left");
              t.driver().waitForBox(GameBox::Landing, 40);
              t.driver().tap("Return");
              t.driver().waitForBoxGone(GameBox::Landing);
              t.driver().waitForWindow({landed()}, "the tree with its baubles covered");
              t.driver().type({"F3", "x"});
              t.waitForFile(t.symbolFile(), 96, 10, "string.txt with 96 bytes");
              std::ifstream in(t.symbolFile(), std::ios::binary);
              const std::int64_t seed = t.seedFromExport(std::string(
                  std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
              in.close();
              std::filesystem::remove(t.symbolFile());

              Play play(seed);
              play.press(core::vk::Left, 60000);
              play.press(core::vk::F3);
              play.press('X');
              const std::size_t before = play.pauses().size();
              play.press(core::vk::F2);
              const Frames shape = t.driver().frames();
              Painter painter(shape.width(), shape.height());
              Frames replay = shape;
              for (std::size_t i = before; i < play.pauses().size(); ++i) {
                  replay.add("pair " + std::to_string(i - before + 1) + " of the replay",
                             painter.paint(play.pauses()[i].components));
              }
              std::vector<std::string> keys;
              const std::vector<std::string> symbols = play.symbols();
              for (int m = 0; m < 16; ++m) {
                  // 122 and 124 'x' in turn: 16 runs and 32 pair keys make 2,000.
                  keys.insert(keys.end(), static_cast<std::size_t>(122 + 2 * (m % 2)), "x");
                  for (const std::string& k : {symbols[2 * m], symbols[2 * m + 1]}) {
                      keys.push_back(std::string(1, static_cast<char>(std::tolower(k[0]))));
                  }
              }
              for (const std::string& k : keys)
                  play.press(static_cast<std::uint16_t>(std::toupper(k[0])));
              const Frames won = only(t, "the won game", play.now());

              const long long replayFrom = nowMs();
              t.driver().tap("F2");
              t.waitForFrame(replay, "the help replay", 10);
              t.driver().type(keys);
              const long long sentIn = nowMs() - replayFrom;
              if (sentIn > 22000)
                  throw Failure("sending the keys took until " + std::to_string(sentIn) +
                                " ms into the replay");
              if (!replay.find(t.driver().lookAtWindow()))
                  throw Failure("keys were handled inside the replay");
              t.waitForFrame(won,
                             "the won game after the replay (if it does not come, keys were lost "
                             "or out of order)",
                             45);
              if (std::filesystem::exists(t.symbolFile()))
                  throw Failure("F3 after the replay came too early");
              t.driver().tap("F3");
              t.waitForFile(t.symbolFile(), 96, 5,
                            "string.txt after F3 (if it does not come, F3 was a second key: the "
                            "count of keys was odd)");
              t.driver().closeWindow();
              t.expectExitZero(10);
          }}},
        {"box-space-held",
         {"bare openbox wine weston",
          [](DrivenRun& t) {
              // Space pressed in the pause of the fifteenth error and held:
              // the landing box takes the keyboard with the key down and shows
              // its OK button down. The release SDL makes up as the game's
              // window loses the keyboard is not the player's, so the box
              // stays open; F2 typed meanwhile is the box's, not a help. The
              // real release comes to the box and closes it.
              t.startPlaying();
              t.typeInLastPause([&] { t.driver().press("space"); });
              t.driver().waitForBoxPressed(GameBox::Landing, 10);
              t.driver().tap("F2");
              holdFor("the landing box open while the space bar is held", 0.5, [&]() -> Seen {
                  if (t.driver().boxShown(GameBox::Landing)) return fine();
                  return "the box went";
              });
              t.driver().release("space");
              t.driver().waitForBoxGone(GameBox::Landing);
              t.driver().waitForWindow({landed()}, "the tree with its baubles covered");
              // A help would show its first pair at once.
              expectStays(t, "the tree without a help replay", landed(), 2);
              t.driver().closeWindow();
              t.expectExitZero(10);
          }}},
        {"enter-held",
         {"bare openbox wine weston", [](DrivenRun& t) { enterHeld(t, EnterOn::LastPause); }}},
        {"enter-held-on-box",
         {"bare openbox wine weston", [](DrivenRun& t) { enterHeld(t, EnterOn::Box); }}},
        {"shift-held",
         {"bare openbox weston",
          [](DrivenRun& t) {
              // Shift pressed in the pause of the fifteenth error and held
              // while Enter closes the landing box: its press was the box's.
              // The game's window gets the keyboard back with Shift down, and
              // the press SDL makes up there is nobody's, so F2 after Shift's
              // release is a first key: the help replay, then the tree.
              t.startPlaying();
              const DrivenRun::Help help = t.helpAfterLanding();
              t.typeInLastPause([&] { t.driver().press("Shift_L"); });
              t.driver().waitForBox(GameBox::Landing, 10);
              t.driver().tap("Return");
              t.driver().waitForBoxGone(GameBox::Landing);
              t.driver().waitForWindow({landed()}, "the tree with its baubles covered");
              t.driver().release("Shift_L");
              t.expectHelpAfterBox(help);
          }}},
    };
    return all;
}

const Shared& boxScenarios() {
    // Each box closed each way: the introduction on every desktop; the
    // landing and the error box under Weston, whose close animation crashed
    // the game once (on X11 and Wine: landing, export-error).
    static const Shared all = [] {
        Shared boxes;
        const std::pair<GameBox, const char*> kinds[] = {
            {GameBox::Intro, "intro"}, {GameBox::Landing, "landing"}, {GameBox::Error, "error"}};
        for (const auto& [box, name] : kinds) {
            for (const char* way : {"enter", "escape", "space", "ok", "close"}) {
                boxes[std::string("box-") + name + "-" + way] = {
                    box == GameBox::Intro ? "bare openbox wine weston" : "weston",
                    [box = box, way](DrivenRun& t) { boxClosed(t, box, way); }};
            }
        }
        return boxes;
    }();
    return all;
}

}  // namespace harness
