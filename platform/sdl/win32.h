// SPDX-License-Identifier: MIT
#pragma once
// What the SDL window needs to know of Windows beyond SDL.
#include <SDL.h>

#include <optional>

#include "platform/sdl/system_key.h"

namespace platform::sdl {

// Makes a hidden `window` a dialog as Windows' own message boxes are: a
// title bar with the close button only, and, where `owner` is given, owned
// by it, so that it stays above the game's window and goes with it (SDL 2.26
// sets no owner on Windows for SDL_SetWindowModalFor). Nothing where it is
// not a Windows window.
void markAsDialog(SDL_Window* window, SDL_Window* owner);

// Windows' key message in `message`, if it is one
// (platform/sdl/key_reader.h); a key's code is its scan code with the
// extended-key flag.
std::optional<SystemKey> win32KeyOf(const SDL_SysWMmsg& message);

}  // namespace platform::sdl
