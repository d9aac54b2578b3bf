// SPDX-License-Identifier: MIT
#pragma once
// Each window system's implementation of the seam (window_system.h): x11.cpp,
// wayland.cpp and win32.cpp, each built where its window system is.
#include "platform/sdl/window_system.h"

namespace platform::sdl {

const WindowSystem& x11WindowSystem();
const WindowSystem& waylandWindowSystem();
const WindowSystem& win32WindowSystem();

// Keeps SDL from composing text of the keys on X11 and Wayland, where a dead
// key and the keys of a Compose sequence would otherwise not reach the game as
// the key presses they are. The game reads key presses, never text: with its
// text input stopped, nothing is composed for it. Yet SDL 2.26 hands every key
// to the composition that the locale's table describes (the X input method on
// X11, SDL's own on Wayland), and it takes a sequence's keys for itself: on
// X11 SDL hands on their presses without the X server's event, so that they
// look made up (key_reader.h), and on Wayland it drops a dead key's press. An
// empty table composes nothing, and every key comes as the keyboard sent it.
// Before SDL_Init, which reads the table.
void composeNothing();

}  // namespace platform::sdl
