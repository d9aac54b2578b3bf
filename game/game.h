// SPDX-License-Identifier: MIT
#pragma once
// The game: its state, its handlers and the functions they call. The window
// model and the platform effects come from outside, so that the whole game
// runs headless under a virtual clock as well as in the real window.
//
// Game functions take no arguments but the key or the bound they are for
// (PickFirst, PickSecond, RandomBelow): the caller sets the fields a function
// reads just before the call (firstPos before PaintFirstBauble, helpReveal
// before ShowHelp).
//
// The handlers and the functions that may pause return a core::Task and are
// awaited by their callers (core/task.h): a pause hands the event loop the
// rest of the handler, to resume when the pause is over.
#include <cstdint>

#include "core/form.h"
#include "core/ports.h"
#include "game/game_state.h"
#include "game/random.h"

namespace game {

// How long the game stands still after a departure from the track, and for
// each pair of the help replay.
inline constexpr int kPauseMs = 1500;

class Game : public core::FormHandlers {
  public:
    Game(core::Form& form, core::Platform& platform) : Form1(form), platform_(platform) {}

    GameState state;
    core::Form& Form1;

    // The window's handlers, called by the event loop. FormCreate runs once,
    // while the window is created and before it shows: the introduction box,
    // the flight reset, the track, the first deal and the cover pass.
    core::Task FormCreate() override;
    core::Task FormKeyDown(std::uint16_t key) override;  // every key press
    core::Task Timer1Timer() override;                   // the climb, every 36 ms
    core::Task Timer2Timer() override;                   // horizontal drift, every 90 ms
    core::Task Timer3Timer() override;                   // vertical drift, every 91 ms
    void FormClose() override;                           // the window closes

    // Flight: places and repaints the sprite for the current heading. Each
    // drift tick calls it after the move, then CheckTrack.
    void PlacePlane();
    // The referee of the approach; once per tick, after the plane moved.
    core::Task CheckTrack();
    // Ends the flight and switches to the pairs scene.
    core::Task LandingTransition();

    // Pairs: deal, paint, replay, enter.
    void SeedRandom();
    std::int32_t RandomBelow(std::int32_t n);
    void DealBaubles();
    void PaintFirstBauble();   // reads firstPos
    void PaintSecondBauble();  // reads secondPos
    void CoverBauble();        // reads coverPos
    core::Task ShowHelp();     // reads helpReveal
    void PickFirst(std::uint16_t keyCode);
    void PickSecond(std::uint16_t keyCode);
    void SaveSymbolList();

  private:
    core::Task HelpSequence();
    core::Task NewDealSequence();
    void WinScan();

    core::Platform& platform_;
    Random random_;
};

}  // namespace game
