// SPDX-License-Identifier: MIT
// Every key press: the flight keys, then the two-key entry of the pairs.
#include "core/keys.h"
#include "core/texts.h"
#include "game/game.h"
#include "game/wrap.h"

namespace game {
namespace texts = core::texts;
namespace {

namespace vk = core::vk;

// The symbol keys 1-9 and A-W, with the seven codes between them that name no symbol.
bool isSymbolKey(std::int32_t code) {
    return code > vk::digit(0) && code < vk::letter('X');
}

}  // namespace

core::Task Game::FormKeyDown(std::uint16_t key) {
    core::Form& form = Form1;
    // The game keeps the code as the integer read back from its decimal text,
    // a round trip that gives the code itself for every 16-bit key; kept so
    // that keyCode is written as the game has always written it.
    state.keyCode = std::stoi(std::to_string(key));

    // The flight keys: the climb, and the drift headings with a one-pixel nudge.
    if (state.keyCode == vk::Space) {
        core::setEnabled(form.Timer1(), true);
        form.ImageS().visible = false;
    } else if (state.keyCode == vk::Left || state.keyCode == vk::Right || state.keyCode == vk::Up ||
               state.keyCode == vk::Down) {
        switch (state.keyCode) {
            case vk::Left:
                state.steerLeft = true;
                state.planeX = wrapSub(state.planeX, 1);
                break;
            case vk::Right:
                state.steerLeft = false;
                state.planeX = wrapAdd(state.planeX, 1);
                break;
            case vk::Up:
                state.steerUp = true;
                state.altitude = wrapAdd(state.altitude, 1);
                break;
            default:
                state.steerUp = false;
                state.altitude = wrapSub(state.altitude, 1);
                break;
        }
        form.ImageS().visible = false;
        core::setEnabled(form.Timer2(), true);
        core::setEnabled(form.Timer3(), true);
    }

    // Every press counts in the two-key entry: a first key, or a second key.
    state.keyCount = wrapAdd(state.keyCount, 1);
    if (state.keyCount == 1) {
        state.firstKey = key;
        if (isSymbolKey(key)) PickFirst(key);
        if (state.firstKey == vk::F2) co_await HelpSequence();
        if (state.firstKey == vk::F3) SaveSymbolList();
    }
    if (state.keyCount == 2) {
        state.keyCount = 0;
        if (isSymbolKey(key)) PickSecond(key);
    }
    if (state.firstKey == vk::F9) co_await NewDealSequence();
}

core::Task Game::HelpSequence() {
    state.helpReveal = true;
    co_await ShowHelp();
    state.helpReveal = false;
    co_await ShowHelp();
    state.keyCount = 0;
    state.helpCount = wrapAdd(state.helpCount, 1);
    Form1.Label4().caption = std::to_string(state.helpCount) + std::string(texts::kHelpPressed);
}

core::Task Game::NewDealSequence() {
    DealBaubles();
    state.helpReveal = true;
    co_await ShowHelp();
    state.helpReveal = false;
    co_await ShowHelp();
    state.keyCount = 0;
    state.helpCount = wrapAdd(state.helpCount, 1);
}

}  // namespace game
