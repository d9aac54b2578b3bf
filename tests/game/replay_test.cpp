// SPDX-License-Identifier: MIT
// Whole games played through the event loop under the virtual clock, like
// recorded demos: a seed, timed key presses, and the end state.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <optional>

#include "autopilot.h"
#include "core/texts.h"
#include "game/game.h"

namespace {

using namespace replay;

const std::string kHelp1 = "1" + std::string(core::texts::kHelpPressed);

// A timed press: a key code, or the symbol dealt to `position`; held down
// for `holdMs` if given (with the keyboard's repeats), else let go at once.
struct Step {
    std::int64_t atMs = 0;
    std::uint16_t key = 0;
    int position = -1;
    std::int64_t holdMs = 0;
};

struct Demo {
    const char* name = "";
    std::int64_t seed = 0;
    std::vector<Step> steps{};
    std::int64_t endMs = 0;
    // How long the player leaves a message box open unless a key closes it.
    std::int64_t boxMs = 0;
    // Whether the platform lets go of the keys held when a box takes the
    // keyboard (SDL does), with releases the player did not make.
    bool madeUpReleases = false;
    // Expected end state.
    int errorCount = 0;
    int keyCount = 0;
    int helpCount = 0;
    int dealCounter = 0;
    bool pairsScene = false;
    std::string label1{};
    std::string label4{};
    int solvedPairs = 0;
    std::size_t repaintsOfWindow = 0;
    std::size_t boxes = 0;  // the introduction included
    // Where given: the plane has not moved, the star stands at the foot of
    // the runway and no timer runs.
    std::optional<bool> planeAtStart{};
    // Where given: when the pairs scene was put on the screen.
    std::optional<std::int64_t> pairsShownAtMs{};
};

void PrintTo(const Demo& d, std::ostream* os) {
    *os << d.name;
}

class Demos : public testing::TestWithParam<Demo> {};

TEST_P(Demos, EndState) {
    const Demo& d = GetParam();
    harness::HeadlessRun run(d.seed);
    run.platform.setBoxTime(ms(d.boxMs));
    run.platform.setMakesUpReleases(d.madeUpReleases);
    // Keys are scripted before the start-up, so that the introduction box
    // gets those typed while it is open; the dealt symbols only after it.
    const auto script = [&](const Step& step, std::uint16_t key) {
        if (step.holdMs > 0) {
            run.platform.hold(ms(step.atMs), key, ms(step.holdMs));
        } else {
            run.platform.press(ms(step.atMs), key);
        }
    };
    for (const Step& step : d.steps) {
        if (step.position < 0) script(step, step.key);
    }
    run.start();
    for (const Step& step : d.steps) {
        if (step.position >= 0) script(step, keyAt(run, step.position));
    }
    runUntil(run, ms(d.endMs));
    const game::GameState& s = run.game.state;
    EXPECT_EQ(s.errorCount, d.errorCount);
    EXPECT_EQ(s.keyCount, d.keyCount);
    EXPECT_EQ(s.helpCount, d.helpCount);
    EXPECT_EQ(s.dealCounter, d.dealCounter);
    EXPECT_EQ(pairsSceneShown(run.form), d.pairsScene);
    EXPECT_EQ(run.form.Label1().caption, d.label1);
    EXPECT_EQ(run.form.Label4().caption, d.label4);
    int solved = 0;
    for (int m = 0; m < 16; ++m) solved += s.found[static_cast<std::size_t>(2 * m)] ? 1 : 0;
    EXPECT_EQ(solved, d.solvedPairs);
    std::size_t windowRepaints = 0;
    for (const auto& r : run.platform.repaints()) windowRepaints += r.what == "Form1" ? 1 : 0;
    EXPECT_EQ(windowRepaints, d.repaintsOfWindow);
    EXPECT_EQ(run.platform.boxes().size(), d.boxes);
    if (d.planeAtStart) {
        const bool still = s.altitude == 0 && s.planeX == 0 && run.form.ImageS().visible &&
                           run.form.ImageS().left == 76 && run.form.ImageS().top == 412 &&
                           !run.form.Timer1().enabled && !run.form.Timer2().enabled &&
                           !run.form.Timer3().enabled;
        EXPECT_EQ(still, *d.planeAtStart);
    }
    if (d.pairsShownAtMs) {
        ASSERT_FALSE(run.platform.repaints().empty());
        const auto& landing = run.platform.repaints().back();
        EXPECT_EQ(landing.what, "Form1");
        EXPECT_EQ(landing.at, ms(*d.pairsShownAtMs));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Recorded, Demos,
    testing::Values(
        // Steering right at once: the plane leaves the track, and the fifteenth error lands it.
        Demo{.name = "OffTrackToTheErrorLimit",
             .seed = 1,
             .steps = {{.atMs = 0, .key = vk::Space}, {.atMs = 200, .key = vk::Right}},
             .endMs = 60000,
             .errorCount = 15,
             .keyCount = 0,
             .helpCount = 0,
             .dealCounter = 1,
             .pairsScene = true,
             .label1 = " Fehler: 15",
             .label4 = std::string(core::texts::kHelpHint),
             .solvedPairs = 0,
             .repaintsOfWindow = 1,
             .boxes = 2},
        // Help before the flight: 24 seconds on hidden baubles, 16 forced repaints.
        Demo{.name = "HelpDuringTheApproach",
             .seed = 2,
             .steps = {{.atMs = 0, .key = vk::F2}},
             .endMs = 30000,
             .errorCount = 0,
             .keyCount = 0,
             .helpCount = 1,
             .dealCounter = 1,
             .pairsScene = false,
             .label1 = "",
             .label4 = kHelp1,
             .solvedPairs = 0,
             .repaintsOfWindow = 16,
             .boxes = 1},
        // Keys typed during the replay wait for it, then solve pair 0 in order.
        Demo{.name = "KeysDuringTheReplayComeAfterIt",
             .seed = 3,
             .steps = {{.atMs = 0, .key = vk::F2},
                       {.atMs = 100, .position = 0},
                       {.atMs = 200, .position = 1}},
             .endMs = 30000,
             .errorCount = 0,
             .keyCount = 0,
             .helpCount = 1,
             .dealCounter = 1,
             .pairsScene = false,
             .label1 = "",
             .label4 = kHelp1,
             .solvedPairs = 1,
             .repaintsOfWindow = 16,
             .boxes = 1},
        // F9 in state 1 only ends the entry; pressed again it deals and replays.
        Demo{.name = "NewDealOnlyAsAFirstKey",
             .seed = 4,
             .steps = {{.atMs = 0, .key = vk::Shift},
                       {.atMs = 50, .key = vk::F9},
                       {.atMs = 100, .key = vk::F9}},
             .endMs = 30000,
             .errorCount = 0,
             .keyCount = 0,
             .helpCount = 1,
             .dealCounter = 2,
             .pairsScene = false,
             .label1 = "",
             .label4 = std::string(core::texts::kHelpHint),
             .solvedPairs = 0,
             .repaintsOfWindow = 16,
             .boxes = 1},
        // An arrow key first: the two symbols of pair 0 are out of step and solve nothing.
        Demo{.name = "EntryOutOfStepAfterAnArrow",
             .seed = 5,
             .steps = {{.atMs = 0, .key = vk::Shift},
                       {.atMs = 40, .key = vk::Shift},
                       {.atMs = 80, .key = vk::Up},
                       {.atMs = 120, .position = 0},
                       {.atMs = 160, .position = 1}},
             .endMs = 200,
             .errorCount = 0,
             .keyCount = 1,
             .helpCount = 0,
             .dealCounter = 1,
             .pairsScene = false,
             .label1 = " Fehler: 0",
             .label4 = std::string(core::texts::kHelpHint),
             .solvedPairs = 0,
             .repaintsOfWindow = 0,
             .boxes = 1},
        // Still steering when the fifteenth error comes: the key pressed in its
        // pause goes to the landing box, and the plane does not drift on
        // through the pairs scene into further errors.
        Demo{.name = "ASteerInTheLastPauseGoesToTheLandingBox",
             .seed = 1,
             .steps = {{.atMs = 0, .key = vk::Space},
                       {.atMs = 200, .key = vk::Right},
                       {.atMs = 22500, .key = vk::Left}},
             .endMs = 60000,
             .errorCount = 15,
             .keyCount = 0,
             .helpCount = 0,
             .dealCounter = 1,
             .pairsScene = true,
             .label1 = " Fehler: 15",
             .label4 = std::string(core::texts::kHelpHint),
             .solvedPairs = 0,
             .repaintsOfWindow = 1,
             .boxes = 2},
        // Enter pressed in the last pause closes the landing box as it opens,
        // although the player would leave it open for a minute, and does not
        // count as a key of the pairs.
        Demo{.name = "EnterInTheLastPauseClosesTheLandingBox",
             .seed = 1,
             .steps = {{.atMs = 0, .key = vk::Space},
                       {.atMs = 200, .key = vk::Right},
                       {.atMs = 22500, .key = vk::Return}},
             .endMs = 25000,
             .boxMs = 60000,
             .errorCount = 15,
             .keyCount = 0,
             .helpCount = 0,
             .dealCounter = 1,
             .pairsScene = true,
             .label1 = " Fehler: 15",
             .label4 = std::string(core::texts::kHelpHint),
             .solvedPairs = 0,
             .repaintsOfWindow = 1,
             .boxes = 2,
             .pairsShownAtMs = 23330},
        // Space held on the introduction box closes it when let go; its
        // repeats are the box's, so the flight has not begun.
        Demo{.name = "SpaceHeldOnTheIntroductionBox",
             .seed = 6,
             .steps = {{.atMs = 300, .key = vk::Space, .holdMs = 1200}},
             .endMs = 3000,
             .boxMs = 60000,
             .errorCount = 0,
             .keyCount = 0,
             .helpCount = 0,
             .dealCounter = 1,
             .pairsScene = false,
             .label1 = "",
             .label4 = std::string(core::texts::kHelpHint),
             .solvedPairs = 0,
             .repaintsOfWindow = 0,
             .boxes = 1,
             .planeAtStart = true},
        // Enter and then F2 typed in the last pause: Enter closes the landing
        // box, and F2, typed after it, starts the help replay.
        Demo{.name = "EnterThenF2InTheLastPause",
             .seed = 1,
             .steps = {{.atMs = 0, .key = vk::Space},
                       {.atMs = 200, .key = vk::Right},
                       {.atMs = 22500, .key = vk::Return},
                       {.atMs = 22600, .key = vk::F2}},
             .endMs = 60000,
             .boxMs = 60000,
             .errorCount = 15,
             .keyCount = 0,
             .helpCount = 1,
             .dealCounter = 1,
             .pairsScene = true,
             .label1 = " Fehler: 15",
             .label4 = kHelp1,
             .solvedPairs = 0,
             .repaintsOfWindow = 17,
             .boxes = 2},
        // Enter held from the last pause: it closes the landing box, and each
        // of its repeats after that is the game's, handled in full: 31
        // repeats count in the two-key entry and leave it after a first key.
        Demo{.name = "TheRepeatsOfEnterHeldPastTheLandingBoxAreTheGames",
             .seed = 1,
             .steps = {{.atMs = 0, .key = vk::Space},
                       {.atMs = 200, .key = vk::Right},
                       {.atMs = 22500, .key = vk::Return, .holdMs = 1520}},
             .endMs = 30000,
             .boxMs = 60000,
             .errorCount = 15,
             .keyCount = 1,
             .helpCount = 0,
             .dealCounter = 1,
             .pairsScene = true,
             .label1 = " Fehler: 15",
             .label4 = std::string(core::texts::kHelpHint),
             .solvedPairs = 0,
             .repaintsOfWindow = 1,
             .boxes = 2},
        // Space held from the last pause: the release the platform makes up
        // when the landing box takes the keyboard leaves the box open, so F2
        // typed before the real release is the box's, not a help.
        Demo{.name = "AMadeUpReleaseOfSpaceLeavesTheLandingBoxOpen",
             .seed = 1,
             .steps = {{.atMs = 0, .key = vk::Space},
                       {.atMs = 200, .key = vk::Right},
                       {.atMs = 22500, .key = vk::Space, .holdMs = 3000},
                       {.atMs = 24000, .key = vk::F2}},
             .endMs = 30000,
             .boxMs = 60000,
             .madeUpReleases = true,
             .errorCount = 15,
             .keyCount = 0,
             .helpCount = 0,
             .dealCounter = 1,
             .pairsScene = true,
             .label1 = " Fehler: 15",
             .label4 = std::string(core::texts::kHelpHint),
             .solvedPairs = 0,
             .repaintsOfWindow = 1,
             .boxes = 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Replay, ARunEndsAtItsStopTimeWhileEveryTickPauses) {
    // After the landing an arrow key restarts the drift off the track: every
    // tick pauses, and the overdue tick after each pause pauses again.
    harness::HeadlessRun run(1);
    run.platform.setRecordScreens(false);
    run.start();
    run.platform.press(ms(0), vk::Left);
    run.platform.press(ms(30000), vk::Left);
    runUntil(run, ms(60000));
    EXPECT_TRUE(pairsSceneShown(run.form));
    EXPECT_LE(run.platform.now(), ms(60000 + game::kPauseMs));
    EXPECT_GT(run.game.state.errorCount, 15) << "past the limit only the landing cell lands";
}

TEST(Replay, TheApproachIsFlyableWithOnlyTheLandingCellCounted) {
    harness::HeadlessRun pilot(1);
    pilot.start();
    const std::vector<Input> presses = flyApproach(pilot);
    ASSERT_TRUE(pilot.form.Image2().visible) << "the pilot did not reach the landing";
    EXPECT_EQ(pilot.game.state.errorCount, 1);
    for (std::size_t i = 1; i < presses.size(); ++i) {
        EXPECT_GE(presses[i].atMs - presses[i - 1].atMs, 30) << "press " << i;
    }
    const double seconds = std::chrono::duration<double>(pilot.platform.boxes().back().at).count();
    std::cout << "[ flight ] " << presses.size() << " presses, landed after " << seconds
              << " virtual seconds\n";
}

// The recorded flight: the pilot's presses, replayed blind.
std::vector<Input> recordedFlight() {
    std::ifstream in(WF_DEMO_DIR "/flight.txt");
    std::vector<Input> inputs;
    Input in1{};
    while (in >> in1.atMs >> in1.key) inputs.push_back(in1);
    return inputs;
}

TEST(Replay, ASteerInTheLastPauseBringsNoSecondLanding) {
    // The recorded flight lands in the landing cell after its one error; a
    // key still pressed in that error's pause goes to the landing box. Were it
    // the game's, the plane would drift on in the cell: one more error, one
    // more pause and a second landing box.
    const std::vector<Input> flight = recordedFlight();
    harness::HeadlessRun run(1);
    run.start();
    schedule(run, Time{}, flight);
    run.platform.press(ms(flight.back().atMs + 400), vk::Left);
    runUntil(run, ms(flight.back().atMs + 10000));
    ASSERT_TRUE(pairsSceneShown(run.form));
    EXPECT_EQ(run.platform.boxes().size(), 2u);
    EXPECT_EQ(run.platform.pauses().size(), 1u);
    EXPECT_EQ(run.game.state.errorCount, 1);
    EXPECT_FALSE(run.form.Timer2().enabled || run.form.Timer3().enabled);
}

TEST(Replay, WholeGameFromTheSpaceBarToTheWin) {
    const std::vector<Input> flight = recordedFlight();
    ASSERT_GT(flight.size(), 10u);
    harness::HeadlessRun run(1);
    run.start();
    schedule(run, Time{}, flight);
    runUntil(run, ms(flight.back().atMs + 5000));
    ASSERT_TRUE(pairsSceneShown(run.form));
    EXPECT_EQ(run.game.state.errorCount, 1);
    EXPECT_EQ(run.form.Label1().caption, " Fehler: 1");
    EXPECT_EQ(run.game.state.cellCol, 54);
    EXPECT_EQ(run.game.state.cellRow, 43);
    EXPECT_FALSE(run.form.Timer1().enabled || run.form.Timer2().enabled ||
                 run.form.Timer3().enabled);
    ASSERT_EQ(run.platform.boxes().size(), 2u);
    EXPECT_EQ(run.platform.boxes()[1].text, core::texts::kLanding);

    // The pairs: one help, then every pair in the order the replay showed it.
    const Time t0 = run.platform.now();
    run.platform.press(t0 + ms(100), vk::F2);
    std::int64_t at = 25000;
    for (int k = 0; k < 32; ++k, at += 40) run.platform.press(t0 + ms(at), keyAt(run, k));
    runUntil(run, t0 + ms(at + 1000));
    EXPECT_EQ(run.form.Label4().caption, core::texts::kGreeting);
    EXPECT_TRUE(run.form.ImageS().visible);
    EXPECT_EQ(run.form.ImageS().left, 135);
    EXPECT_EQ(run.form.ImageS().top, -5);
    for (bool f : run.game.state.found) EXPECT_TRUE(f);
    EXPECT_EQ(run.game.state.helpCount, 1);
}

}  // namespace
