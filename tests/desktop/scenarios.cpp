// SPDX-License-Identifier: MIT
// The scenarios that hold on more than one desktop, each written once through
// the driver (tests/support/driver.h) and named once, with the desktops it
// holds on: window_test runs those of X11 (bare, openbox) and Wine,
// wayland_test those of Weston.
#include "../support/driver.h"
#include "core/keys.h"

namespace harness {

namespace {

// The tree after the landing box, its baubles covered.
core::Components landed() {
    Play flight;
    flight.press(core::vk::Left, 60000);
    return flight.now();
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
              t.typeInLastPause({});
              t.driver().press("Shift_L");
              t.driver().waitForBox(GameBox::Landing, 10);
              t.driver().tap("Return");
              t.driver().waitForBoxGone(GameBox::Landing);
              t.driver().waitForWindow(landed(), "the tree with its baubles covered");
              t.driver().release("Shift_L");
              t.driver().tap("F2");
              t.waitForFrame(help.replay, "the help replay after the landing box", 10);
              t.waitForFrame(help.after, "the tree after the replay, one help counted", 40);
              t.driver().closeWindow();
              t.expectExitZero(10);
          }}},
    };
    return all;
}

}  // namespace harness
