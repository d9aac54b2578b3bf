// SPDX-License-Identifier: MIT
// The referee of the approach: track, errors, pause, landing.
#include "core/texts.h"
#include "game/flight_geometry.h"
#include "game/game.h"
#include "game/track_cells.h"
#include "game/wrap.h"

namespace game {
namespace texts = core::texts;
namespace {

// The cell that ends the flight, and the count of off-track ticks that forces it.
constexpr std::int32_t kLandingCol = 54;
constexpr std::int32_t kLandingRow = 43;
constexpr std::int32_t kErrorLimit = 15;

}  // namespace

// From reference point to cell: at planeX 0 and altitude 0 the cell is column 142/10 = 14 and row
// 425/10 = 42, key "14--42", which column 14's span 3 to 45 puts on the track.
core::Task Game::CheckTrack() {
    core::Form& form = Form1;
    // Integer division truncates toward zero, as the cell grid expects.
    state.cellRow = wrapSub(flight::kReferenceBottom, state.altitude) / flight::kCellSize;
    state.cellCol = wrapAdd(state.planeX, flight::kReferenceLeft) / flight::kCellSize;
    state.rowText = cellNumberText(state.cellRow);
    state.colText = cellNumberText(state.cellCol);

    // Off the track, the star replaces the sprites at the plane's place, the error is counted and
    // the game stands still for the pause.
    if (listOrEmpty(state.trackList).find(state.colText + "--" + state.rowText) == -1) {
        form.ImageR().visible = false;
        form.ImageL().visible = false;
        form.ImageS().left = wrapAdd(state.planeX, flight::kStarLeft);
        form.ImageS().top = wrapSub(flight::kSpriteBottom, state.altitude);
        form.ImageS().visible = true;
        platform_.repaintPicture(form.ImageS());
        state.errorCount = wrapAdd(state.errorCount, 1);
        co_await core::pause(kPauseMs);
    }

    form.Label1().caption = std::string(texts::kErrors) + std::to_string(state.errorCount);

    // The fifteenth error moves the cell to the landing cell, so the single landing test below
    // ends the flight in either case.
    if (state.errorCount == kErrorLimit) {
        state.cellCol = kLandingCol;
        state.cellRow = kLandingRow;
    }
    if (state.cellCol == kLandingCol && state.cellRow == kLandingRow) co_await LandingTransition();
}

core::Task Game::LandingTransition() {
    core::Form& form = Form1;
    // All three timers are disabled before anything else, which ends the flight ticks.
    core::setEnabled(form.Timer1(), false);
    core::setEnabled(form.Timer2(), false);
    core::setEnabled(form.Timer3(), false);

    form.ImageS().visible = false;
    form.ImageR().visible = false;
    form.ImageL().visible = false;
    form.Image1().visible = false;
    form.Image3().visible = false;

    platform_.messageBox(texts::kLanding, texts::kBoxCaption);
    // With the count at zero, the next key press is taken as the first key of a pair.
    state.keyCount = 0;

    form.Image2().visible = true;
    // Shapes 1 to 32 are the baubles, which the pair code reaches as position plus one.
    for (int n = 1; n <= 32; ++n) form.Shape(n).visible = true;
    form.Label2().visible = true;
    form.Label3().visible = true;
    form.Label4().visible = true;
    platform_.repaintWindow();
    co_return;
}

}  // namespace game
