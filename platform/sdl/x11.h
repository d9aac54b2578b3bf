// SPDX-License-Identifier: MIT
#pragma once
// What the SDL window needs to know of X11 beyond SDL.
#include <SDL.h>

#include <optional>

#include "platform/sdl/system_key.h"

namespace platform::sdl {

// A guard against a race in SDL 2.26 on X11. While SDL waits for events it
// wakes itself with a message sent, over a second connection to the X server,
// to one of our windows; when that window has just been destroyed (a message
// box closed with a key, the main window at the end) the server answers the
// late message with BadWindow, and Xlib's default handler ends the process
// with exit code 1 (the error surfaces when SDL closes that connection at
// SDL_Quit, after it has put back the handler it found). The message is of no
// use by then, so that one error is ignored; every other X error goes on to
// the handler that was there before. Called once, before SDL_Init, so that
// SDL keeps it as the handler it chains to and puts back. Harmless where X is
// not used.
void tolerateLateWakeups();

// The descriptor of the connection to the X server that `window` lives on,
// or -1 if it is not an X11 window. The event source sleeps on it.
int x11Connection(SDL_Window* window);

// Makes a hidden `window` a dialog for the window manager: a title bar with
// the close button only, no resizing, kept above the window it belongs to
// (set with SDL_SetWindowModalFor). Nothing where it is not an X11 window.
void markAsDialog(SDL_Window* window);

// The X server's key event or change of the keyboard's window in `message`,
// if it is one (platform/sdl/key_reader.h); nothing for other messages and
// for other window systems' messages.
std::optional<SystemKey> x11KeyOf(const SDL_SysWMmsg& message);

// Whether the key `code` was up when one of our windows got the keyboard, as
// the X server's message of that moment (KeymapNotify) tells.
bool x11KeyUp(const SDL_SysWMmsg& message, unsigned code);

}  // namespace platform::sdl
