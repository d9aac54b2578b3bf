// SPDX-License-Identifier: MIT
#pragma once
// Turns SDL's key presses into the Windows virtual-key codes the game reads.
#include <SDL_events.h>
#include <SDL_keyboard.h>

#include <cstdint>

#include "scene/key_map.h"
#include "scene/key_router.h"
#include "scene/keys.h"

namespace scene {

// The virtual-key code of a press, from SDL's key (the character the layout
// puts on it), its scancode (its position) and the NumLock state SDL reports
// with the event, by the rule of scene/key_map.h. Called by the SDL window
// for every key event, repeats included.
std::uint16_t virtualKey(SDL_Keycode keycode, SDL_Scancode scancode, bool numLock);

// The key router's view of an SDL key event. SDL lets go of every held key
// when a window loses the keyboard (to a message box, to another program):
// those releases come just before that window's focus-lost event, and are
// marked made up. Called for each key event as it is taken from SDL's queue,
// while the events after it are still there.
KeyEvent keyEventOf(const SDL_KeyboardEvent& key);

}  // namespace scene
