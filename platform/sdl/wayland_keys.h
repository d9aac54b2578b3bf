// SPDX-License-Identifier: MIT
#pragma once
// The Wayland side of the keyboard (wayland.cpp's window system uses it).
#include <SDL.h>

#include <optional>

#include "platform/sdl/system_key.h"

namespace platform::sdl {

// Keys held down when one of the game's windows gets the keyboard, as X11
// hands them on and SDL 2.26 on Wayland does not. Wayland tells a window
// that takes the keyboard which keys are down already; SDL ignores that
// list, so such a key gets no repeats in its new window, and its release
// is dropped there (SDL hands on only the releases of keys it holds down):
// Enter held past the box it closed never repeats in the game's window,
// and Space held into a box never closes it. Here the game listens to the
// keyboard itself, beside SDL, on SDL's own connection and queue (SDL's
// reading of the connection calls us): a key down when the keyboard comes is
// marked held in SDL's record, so its real release comes through, and the
// key the player pressed last, if it is among them, repeats at the
// compositor's delay and rate, as SDL_KEYDOWN events with `repeat` set, in
// the window that has the keyboard. Its repeats stop when it comes up, when
// the window loses the keyboard, and when another key goes down (SDL then
// repeats that one). A key SDL already holds down is left to SDL.
//
// watchHeldKeys starts listening, once, given any of the game's windows;
// it does nothing on X11 or where the compositor offers no keyboard.
void watchHeldKeys(SDL_Window* window);

// The timeout, in milliseconds, for an SDL wait of `timeout` (-1: no limit)
// that must end when the next repeat is due.
int heldKeyTimeout(int timeout);

// Puts the repeats that are due on SDL's queue. Called right after SDL has
// read the window system's events, so that none comes after its key's
// release.
void pushHeldKeyRepeats();

// Whether `key`, taken from SDL's queue, is no press of the player's that
// the game has not had: a press SDL made up for a modifier that was down
// when one of the game's windows got the keyboard (SDL 2.26 presses those
// there, as if the player had; a release of such a key ends the watch for
// its press), or SDL's press of a key the game already took from its mark
// (below). Called for every SDL key event taken.
bool passOver(const SDL_KeyboardEvent& key);

// Keys an input method took. SDL 2.26 hands every key to an input method
// where the compositor has no text-input protocol of its own (Weston), with
// text input stopped or not, and hands on nothing of a key the input method
// keeps for itself (IBus and Fcitx 5 keep a dead key, and the key after it
// where it composes nothing); its own table of sequences is empty here
// (composeNothing). The game's listener marks each press and release it
// hears on SDL's queue, right beside SDL's own event of it (before or after,
// as the compositor tells its listeners in turn), with whether SDL had the
// key down by then.
//
// The type of those marks (an SDL user event), registered with the first.
Uint32 keyMarkEvent();

// For a mark taken from SDL's queue: the press SDL kept, or the release of
// a key whose press SDL kept (by SDL's scancode); nothing for a key SDL
// handed on. A press whose mark comes off the queue with no press of SDL's
// beside it counts as kept; should SDL's press come after all, passOver
// takes it for the same press. Called for every mark taken, in order.
std::optional<SystemKey> keptKey(const SDL_Event& mark);

// Puts the mark of a compositor's key event on SDL's queue: the keyboard
// listener's step, for each key SDL has a place for.
void markKey(SDL_Scancode scancode, bool down);

}  // namespace platform::sdl
