// SPDX-License-Identifier: MIT
#pragma once
// Turns SDL's key events into the Windows virtual-key codes the game reads.
#include <SDL_events.h>
#include <SDL_keyboard.h>

#include <cstdint>

#include "core/key_map.h"
#include "core/keys.h"

namespace platform::sdl {

// The virtual-key code of a key event, from SDL's key (the character the
// layout puts on it), its scancode (its position) and the NumLock state, by
// the rule of core/key_map.h. Called by the key reader (key_reader.h) for
// every SDL key event it hands on, repeats and releases included, and for a
// key SDL kept for an input method.
std::uint16_t virtualKey(SDL_Keycode keycode, SDL_Scancode scancode, bool numLock);

}  // namespace platform::sdl
