// SPDX-License-Identifier: MIT
// The plane's motion and the track check, tick by tick.
#include <gtest/gtest.h>

#include "core/texts.h"
#include "game/game.h"
#include "replay.h"

namespace {

using namespace replay;

// Each test gets a started run with seed 1; g, s and form are aliases into that run, so tests
// change state directly and then call handlers through run.
class Flight : public testing::Test {
  protected:
    void SetUp() override { run.start(); }
    harness::HeadlessRun run{1};
    game::Game& g = run.game;
    game::GameState& s = run.game.state;
    core::Form& form = run.form;
};

TEST_F(Flight, FirstClimbTickShowsTheLeftPlaneAtItsStartColumn) {
    run.call(&game::Game::FormKeyDown, vk::Space);
    // One climb tick raises altitude from 0 to 1; the sprite sits at left 80 (planeX 0 plus 80)
    // and top 399 (400 minus altitude 1), in column 14, row 42, which is on the track, so no pause
    // follows.
    run.call(&game::Game::Timer1Timer);
    EXPECT_EQ(s.altitude, 1);
    EXPECT_TRUE(form.ImageL().visible);
    EXPECT_EQ(form.ImageL().left, 80);
    EXPECT_EQ(form.ImageL().top, 399);
    EXPECT_EQ(form.ImageR().top, 399);
    EXPECT_FALSE(form.ImageR().visible);
    EXPECT_EQ(form.Label1().caption, " Fehler: 0");
    EXPECT_EQ(s.colText + "--" + s.rowText, "14--42");
    ASSERT_EQ(run.platform.repaints().size(), 1u);
    EXPECT_EQ(run.platform.repaints()[0].what, "ImageL");
    EXPECT_TRUE(run.platform.pauses().empty());
}

// The tick adds one to altitudeBefore, so the cases cover ticks ending at 165 to 370: among them
// the drift starts only on the tick ending at 166, and climbing stops only on ticks ending at 368
// or 369, while 367 and 370 keep it on.
TEST_F(Flight, ClimbSwitchesOnTheDriftOnlyAt166AndStopsAt368Or369) {
    struct Case {
        int altitudeBefore;
        bool timer2, timer1;
    };
    const Case cases[] = {{164, false, true}, {165, true, true},   {166, false, true},
                          {366, false, true}, {367, false, false}, {368, false, false},
                          {369, false, true}};
    for (const Case& c : cases) {
        harness::HeadlessRun fresh(1);
        fresh.start();
        core::setEnabled(fresh.form.Timer1(), true);
        fresh.game.state.altitude = c.altitudeBefore;
        fresh.call(&game::Game::Timer1Timer);
        SCOPED_TRACE(c.altitudeBefore + 1);
        EXPECT_EQ(fresh.form.Timer2().enabled, c.timer2);
        EXPECT_EQ(fresh.form.Timer1().enabled, c.timer1);
    }
}

// Timer2 moves planeX one pixel, left while steerLeft holds; Timer3 moves altitude one pixel, up
// while steerUp holds; either tick shows the left sprite when steerLeft is set and the right one
// otherwise, at left planeX + 80 and top 400 - altitude.
TEST_F(Flight, DriftTicksMoveOnePixelAndShowTheHeading) {
    struct Case {
        bool steerLeft, steerUp;
        int timer;  // 2 or 3
        int planeX, altitude;
        bool leftShown;
    };
    const Case cases[] = {{true, true, 2, -1, 0, true},
                          {false, true, 2, 1, 0, false},
                          {true, true, 3, 0, 1, true},
                          {true, false, 3, 0, -1, true},
                          {false, false, 3, 0, -1, false}};
    for (const Case& c : cases) {
        harness::HeadlessRun fresh(1);
        fresh.start();
        fresh.game.state.steerLeft = c.steerLeft;
        fresh.game.state.steerUp = c.steerUp;
        fresh.call(c.timer == 2 ? &game::Game::Timer2Timer : &game::Game::Timer3Timer);
        const core::Component& shown = c.leftShown ? fresh.form.ImageL() : fresh.form.ImageR();
        const core::Component& hidden = c.leftShown ? fresh.form.ImageR() : fresh.form.ImageL();
        EXPECT_EQ(fresh.game.state.planeX, c.planeX);
        EXPECT_EQ(fresh.game.state.altitude, c.altitude);
        EXPECT_TRUE(shown.visible);
        EXPECT_FALSE(hidden.visible);
        EXPECT_EQ(shown.left, c.planeX + 80);
        EXPECT_EQ(shown.top, 400 - c.altitude);
        EXPECT_EQ(fresh.platform.repaints().back().what, shown.name);
    }
}

TEST_F(Flight, OffTheTrackTheStarCoversThePlaneAndTheGamePauses) {
    s.planeX = -20;  // column 12 at row 42 is on the track; column 11 is not
    s.steerLeft = true;
    run.call(&game::Game::Timer2Timer);
    EXPECT_EQ(s.errorCount, 0);
    // From -32 a left tick reaches -33; the reference x is planeX + 142, here 109, and dividing by
    // 10 gives column 10.
    s.planeX = -32;
    run.call(&game::Game::Timer2Timer);  // x = 109: column 10, row 42
    EXPECT_EQ(s.errorCount, 1);
    EXPECT_FALSE(form.ImageL().visible || form.ImageR().visible);
    EXPECT_TRUE(form.ImageS().visible);
    // The star is drawn 70 px right of planeX at top 400 and repainted last, with one pause of
    // kPauseMs for the error.
    EXPECT_EQ(form.ImageS().left, s.planeX + 70);
    EXPECT_EQ(form.ImageS().top, 400);
    ASSERT_EQ(run.platform.pauses().size(), 1u);
    EXPECT_EQ(run.platform.pauses()[0].milliseconds, game::kPauseMs);
    const auto& repaints = run.platform.repaints();
    ASSERT_GE(repaints.size(), 2u);
    EXPECT_EQ(repaints.back().what, "ImageS");
    EXPECT_EQ(form.Label1().caption, " Fehler: 1");
    // Back on the track the star stays where it was.
    s.planeX = 0;
    run.call(&game::Game::Timer3Timer);
    EXPECT_TRUE(form.ImageS().visible);
    // -33 is where the plane was when the error was counted.
    EXPECT_EQ(form.ImageS().left, -33 + 70);
    EXPECT_EQ(s.errorCount, 1);
}

// The cell is x = planeX + 142 over 10 and y = 425 - altitude over 10, both truncated toward zero;
// column and row texts below 10 get a leading 0, so -1 reads "0-1" and 104 reads "104".
TEST_F(Flight, TruncationTowardZeroAndFarAwayCells) {
    struct Case {
        int planeX, altitude;
        const char* key;
    };
    const Case cases[] = {
        {-151, 0, "00--42"},                        // x = -9 truncates to column 0
        {-161, 0, "0-1--42"}, {0, 436, "14--0-1"},  // y = -11 truncates to row -1
        {0, 426, "14--00"},                         // y = -1 truncates to row 0
        {900, 0, "104--42"},
    };
    for (const Case& c : cases) {
        harness::HeadlessRun fresh(1);
        fresh.start();
        fresh.game.state.planeX = c.planeX;
        fresh.game.state.altitude = c.altitude;
        fresh.call(&game::Game::CheckTrack);
        SCOPED_TRACE(c.key);
        EXPECT_EQ(fresh.game.state.errorCount, 1) << "such cells are off the track";
    }
    s.planeX = -151;
    run.call(&game::Game::CheckTrack);
    EXPECT_EQ(s.colText, "00");
    s.altitude = 436;
    s.planeX = -161;
    run.call(&game::Game::CheckTrack);
    // x = -161 + 142 = -19 gives column -1, and y = 425 - 436 = -11 gives row -1.
    EXPECT_EQ(s.colText, "0-1");
    EXPECT_EQ(s.rowText, "0-1");
}

TEST_F(Flight, LandingCellEndsTheFlightAfterOneMoreError) {
    // Reference point (542, 435): column 54, row 43.
    s.planeX = 400;
    s.altitude = -10;
    core::setEnabled(form.Timer1(), true);
    core::setEnabled(form.Timer2(), true);
    core::setEnabled(form.Timer3(), true);
    // keyCount is set to 1 so the landing can be seen to reset the two-key entry to 0.
    s.keyCount = 1;
    run.call(&game::Game::CheckTrack);
    EXPECT_EQ(s.errorCount, 1);
    EXPECT_EQ(form.Label1().caption, " Fehler: 1");
    EXPECT_FALSE(form.Timer1().enabled || form.Timer2().enabled || form.Timer3().enabled);
    // The first box is the introduction shown by start(), so the landing box is the second.
    ASSERT_EQ(run.platform.boxes().size(), 2u);
    EXPECT_EQ(run.platform.boxes()[1].text, core::texts::kLanding);
    EXPECT_EQ(run.platform.boxes()[1].caption, "Anflug");
    EXPECT_EQ(s.keyCount, 0);
    EXPECT_TRUE(pairsSceneShown(form));
    EXPECT_FALSE(form.ImageS().visible || form.ImageL().visible || form.ImageR().visible);
    EXPECT_TRUE(form.Label1().visible);
    EXPECT_EQ(run.platform.repaints().back().what, "Form1");
}

TEST_F(Flight, FifteenthErrorLandsWhereverThePlaneIs) {
    // At 14 errors an off-track check is the fifteenth and lands; the cell is then set to the
    // landing cell 54, 43 whatever planeX was.
    s.errorCount = 14;
    s.planeX = -100;
    run.call(&game::Game::CheckTrack);
    EXPECT_EQ(s.errorCount, 15);
    EXPECT_EQ(s.cellCol, 54);
    EXPECT_EQ(s.cellRow, 43);
    EXPECT_EQ(form.Label1().caption, " Fehler: 15");
    EXPECT_TRUE(pairsSceneShown(form));
    // On the track the count stays at 15, so the next tick lands again at once.
    s.planeX = 0;
    s.altitude = 0;
    run.call(&game::Game::Timer3Timer);
    EXPECT_EQ(s.errorCount, 15);
    // Boxes so far: the introduction, the first landing and this second landing.
    EXPECT_EQ(run.platform.boxes().size(), 3u);
}

// A landing on the climb tick that reaches 166 leaves Timer2 enabled while Timer1 ends disabled.
TEST_F(Flight, ClimbTickAt166ThatLandsStillStartsTheDrift) {
    s.errorCount = 14;
    s.altitude = 165;
    s.planeX = -100;  // off the track
    core::setEnabled(form.Timer1(), true);
    run.call(&game::Game::Timer1Timer);
    EXPECT_TRUE(pairsSceneShown(form));
    EXPECT_TRUE(form.Timer2().enabled);
    EXPECT_FALSE(form.Timer1().enabled);
}

// The same through the event loop, as a player meets it: Left 2.88 s after
// Space takes the plane off the track so that the fifteenth error falls on
// the climb tick that ends at 166. After the landing box the plane drifts on
// in the pairs scene, off the track, and every tick is one more error and
// one more pause. Left at any other moment of that tick, or no arrow key at
// all, lands cleanly after fifteen.
TEST(FlightLoop, LandingOnTheClimbTickAt166KeepsThePlaneDriftingInThePairs) {
    const struct {
        const char* what;
        std::vector<Input> keys;
        bool driftsOn;
    } cases[] = {
        {"Space, Left at 2880 ms", {{0, vk::Space}, {2880, vk::Left}}, true},
        {"Space, Left at 2879 ms", {{0, vk::Space}, {2879, vk::Left}}, false},
        {"Space, Left at 2894 ms", {{0, vk::Space}, {2894, vk::Left}}, false},
        {"Space alone", {{0, vk::Space}}, false},
        {"Left alone", {{0, vk::Left}}, false},
    };
    for (const auto& c : cases) {
        harness::HeadlessRun run{1};
        run.start();
        // Key times are offsets from the platform clock as it stands after start().
        const Time t0 = run.platform.now();
        schedule(run, t0, c.keys);
        runUntil(run, t0 + ms(60000));
        SCOPED_TRACE(c.what);
        ASSERT_EQ(run.platform.boxes().size(), 2u);
        EXPECT_TRUE(pairsSceneShown(run.form));
        EXPECT_EQ(run.form.Timer2().enabled, c.driftsOn);
        if (c.driftsOn) {
            // Drifting off the track, every tick pauses again, so a minute yields well over 30
            // pauses; a clean landing stops at one pause per error, fifteen in all.
            EXPECT_GT(run.platform.pauses().size(), 30u);
        } else {
            EXPECT_EQ(run.platform.pauses().size(), 15u);
        }
    }
}

// planeX at the int32 maximum steered right and altitude at the minimum steered down both wrap to
// the opposite limit.
TEST_F(Flight, WrapsInsteadOfOverflowing) {
    s.planeX = 2147483647;
    s.altitude = -2147483647 - 1;
    s.steerLeft = false;
    s.steerUp = false;
    run.call(&game::Game::Timer2Timer);
    run.call(&game::Game::Timer3Timer);
    EXPECT_EQ(s.planeX, -2147483647 - 1);
    EXPECT_EQ(s.altitude, 2147483647);
}

}  // namespace
