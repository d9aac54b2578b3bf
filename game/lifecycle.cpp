// SPDX-License-Identifier: MIT
// Start-up and shut-down of the window.
#include "core/texts.h"
#include "game/game.h"
#include "game/track_cells.h"

namespace game {
namespace texts = core::texts;

// Each key code is its character's code, so 49 gives "1" and 65 gives "A"; the table is built on
// the first call and shared afterwards.
const std::array<std::string, 32>& symbolTexts() {
    static const std::array<std::string, 32> all = [] {
        std::array<std::string, 32> t;
        for (std::size_t i = 0; i < t.size(); ++i) {
            t[i] = std::string(1, static_cast<char>(symbolKeyCodes[i]));
        }
        return t;
    }();
    return all;
}

core::Task Game::FormCreate() {
    // Shown first; if it throws, nothing below runs and the lists are never made.
    platform_.messageBox(texts::kIntroduction, texts::kBoxCaption);

    state.keyCode = 0;
    state.errorCount = 0;
    state.altitude = 0;
    state.planeX = 0;
    state.steerLeft = true;
    state.steerUp = true;

    state.trackList = std::make_unique<StringList>();
    for (const std::string& key : trackCellKeys()) state.trackList->append(key);

    state.keyCount = 0;
    state.helpReveal = false;

    // Made before the deal, so DealBaubles fills these lists rather than temporaries of its own.
    state.dealIndexList = std::make_unique<StringList>();
    state.dealKeyList = std::make_unique<StringList>();
    state.dealSymbolList = std::make_unique<StringList>();

    SeedRandom();
    DealBaubles();
    // helpReveal is false here, so this is the cover pass over all 32 baubles, which the deal has
    // just marked unsolved.
    co_await ShowHelp();
    state.helpCount = 0;
}

// After these resets, every reader that goes through listOrEmpty sees an empty list.
void Game::FormClose() {
    state.trackList.reset();
    state.dealIndexList.reset();
    state.dealKeyList.reset();
    state.dealSymbolList.reset();
}

}  // namespace game
