// SPDX-License-Identifier: MIT
// The plane's motion under the three timers: one pixel per tick.
#include "game/flight_geometry.h"
#include "game/game.h"
#include "game/wrap.h"

namespace game {

// Shows the sprite for the current heading and hides the other, so only one plane is visible; at
// planeX 0 and altitude 10 the sprite stands at left 80, top 390.
void Game::PlacePlane() {
    core::Form& form = Form1;
    core::Component& shown = state.steerLeft ? form.ImageL() : form.ImageR();
    core::Component& hidden = state.steerLeft ? form.ImageR() : form.ImageL();
    shown.left = wrapAdd(state.planeX, flight::kSpriteLeft);
    shown.top = wrapSub(flight::kSpriteBottom, state.altitude);
    hidden.visible = false;
    shown.visible = true;
    platform_.repaintPicture(shown);
}

// One climb tick: the altitude rises one pixel and both sprites take the new top, so whichever
// sprite a later drift shows stands at the climbed height.
core::Task Game::Timer1Timer() {
    core::Form& form = Form1;
    state.altitude = wrapAdd(state.altitude, 1);
    form.ImageR().top = wrapSub(flight::kSpriteBottom, state.altitude);
    form.ImageL().top = wrapSub(flight::kSpriteBottom, state.altitude);
    // The climb always shows the left-facing plane, wherever it last stood.
    form.ImageL().visible = true;
    platform_.repaintPicture(form.ImageL());
    co_await CheckTrack();
    // These tests run after the track check, against the altitude this tick reached.
    if (state.altitude == flight::kDriftStartAltitude) core::setEnabled(form.Timer2(), true);
    if (state.altitude == flight::kClimbStopAltitude ||
        state.altitude == flight::kClimbStopAltitudeToo) {
        core::setEnabled(form.Timer1(), false);
    }
}

// Moves one pixel along the horizontal heading, then places the sprite and checks the track;
// Timer3Timer does the same vertically.
core::Task Game::Timer2Timer() {
    state.planeX = state.steerLeft ? wrapSub(state.planeX, 1) : wrapAdd(state.planeX, 1);
    PlacePlane();
    co_await CheckTrack();
}

core::Task Game::Timer3Timer() {
    state.altitude = state.steerUp ? wrapAdd(state.altitude, 1) : wrapSub(state.altitude, 1);
    PlacePlane();
    co_await CheckTrack();
}

}  // namespace game
