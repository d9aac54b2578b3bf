// SPDX-License-Identifier: MIT
#pragma once
// Turns SDL's key presses into the Windows virtual-key codes the game reads.
#include <SDL_events.h>
#include <SDL_keyboard.h>

#include <cstdint>

#include "scene/key_router.h"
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

// The key router's view of an SDL key event. SDL lets go of every held key
// when a window loses the keyboard (to a message box, to another program):
// those releases come just before that window's focus-lost event, and are
// marked made up. Called for each key event as it is taken from SDL's queue,
// while the events after it are still there.
KeyEvent keyEventOf(const SDL_KeyboardEvent& key);

}  // namespace scene
