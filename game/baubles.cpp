// SPDX-License-Identifier: MIT
// The two looks of a bauble: painted in its pair's colour, or covered.
#include "game/game.h"

namespace game {
namespace {

bool isPosition(std::int32_t pos) {
    return pos >= 0 && pos <= 31;
}

void paint(core::Form& form, std::int32_t pos) {
    if (!isPosition(pos)) return;
    core::Component& shape = form.Shape(pos + 1);
    shape.brushColour = pairColors[static_cast<std::size_t>(pos / 2)];
    shape.brushStyle = core::BrushStyle::Solid;
}

}  // namespace

void Game::PaintFirstBauble() {
    paint(Form1, state.firstPos);
}

void Game::PaintSecondBauble() {
    paint(Form1, state.secondPos);
}

void Game::CoverBauble() {
    if (!isPosition(state.coverPos)) return;
    core::Component& shape = Form1.Shape(state.coverPos + 1);
    shape.brushColour = core::clRed;
    shape.brushStyle = core::BrushStyle::DiagCross;
}

}  // namespace game
