// SPDX-License-Identifier: MIT
// The help replay: every unsolved pair for 1.5 seconds, then the cover.
#include "game/game.h"

namespace game {

core::Task Game::ShowHelp() {
    core::Form& form = Form1;
    if (state.helpReveal) {
        const StringList& symbols = listOrEmpty(state.dealSymbolList);
        for (std::int32_t k = 0; k < 32; k += 2) {
            if (state.found[static_cast<std::size_t>(k)]) continue;
            // Without a deal there is no pair to show.
            if (static_cast<std::size_t>(k) + 1 >= symbols.count()) break;
            form.Label2().caption = symbols[static_cast<std::size_t>(k)];
            state.firstPos = k;
            PaintFirstBauble();
            form.Label3().caption = symbols[static_cast<std::size_t>(k + 1)];
            state.secondPos = k + 1;
            PaintSecondBauble();
            platform_.repaintWindow();
            co_await core::pause(kPauseMs);
        }
        form.Label2().caption.clear();
        form.Label3().caption.clear();
        co_return;
    }
    for (std::int32_t k = 0; k < 32; ++k) {
        if (state.found[static_cast<std::size_t>(k)]) continue;
        state.coverPos = k;
        CoverBauble();
    }
}

}  // namespace game
