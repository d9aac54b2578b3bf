// SPDX-License-Identifier: MIT
#pragma once
// Turns SDL's key presses into the Windows virtual-key codes the game reads.
#include <SDL_keyboard.h>

#include <cstdint>

#include "scene/keys.h"

namespace scene {

// The virtual-key code of a press, from SDL's key (the character the layout
// puts on it) and scancode (its position). Letters follow the letter on the
// key, so QWERTZ and AZERTY type what they show, and the key's position where
// the layout has no Latin letters. The digit row, the keypad, the function,
// editing and modifier keys follow the position. Punctuation gives the OEM
// codes of the US layout by position, except + , - . which Windows names by
// their character on every layout. The keypad's digits and its point give
// their own codes with NumLock on and, as on Windows, the codes of the
// navigation keys printed beside them with NumLock off (`numLock`: the state
// SDL reports with the event). Called by the SDL window for every key event,
// repeats included.
std::uint16_t virtualKey(SDL_Keycode keycode, SDL_Scancode scancode, bool numLock);

}  // namespace scene
