// SPDX-License-Identifier: MIT
#pragma once
// The seam between the SDL platform and the window system beneath SDL: what
// the game needs of X11, Wayland or Windows beyond SDL itself, and every fix
// for SDL 2.26 that is particular to one of them (WORKAROUNDS.md lists them,
// with when each can go). One implementation per window system (x11.cpp,
// wayland.cpp, win32.cpp), built where that system is, and "none" for the
// rest; the shared SDL files ask `windowSystem()` and know no window system.
#include <SDL.h>

#include <optional>
#include <string_view>

#include "platform/sdl/system_key.h"

namespace platform::sdl {

// The defaults are "none": a window system that needs nothing beyond SDL.
class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    // SDL's name of the video driver this is ("x11", "wayland", "windows").
    virtual std::string_view driver() const { return {}; }

    // Before SDL_Init: hints and handlers, for every window system built in
    // (which one SDL takes is known only afterwards).
    virtual void prepare() const {}

    // Right after the game's window is made, before it shows.
    virtual void windowMade(SDL_Window*) const {}

    // The desktop's scale that SDL does not count in its pixels per point:
    // the window's points per game pixel (1.5 at 150 %). `window` is one of
    // the game's, made and hidden.
    virtual double desktopScale(SDL_Window* /*window*/) const { return 1.0; }

    // Makes a hidden message box `box` a dialog of the window system, kept
    // above `owner` where one is given (nothing while the game starts up).
    virtual void markAsDialog(SDL_Window* /*box*/, SDL_Window* /*owner*/) const {}

    // Right before SDL_DestroyWindow, after SDL_HideWindow, of a window that
    // goes while the game goes on.
    virtual void destroying(SDL_Window*) const {}

    // Whether the window's own surface covers all its pixels; where not, the
    // presenter draws through a renderer.
    virtual bool surfaceFits(SDL_Window*) const { return true; }

    // The descriptor of the window system's connection that the event source
    // sleeps on itself, or -1 to let SDL wait.
    virtual int connection(SDL_Window*) const { return -1; }

    // Right after every SDL_PumpEvents: events of our own to queue.
    virtual void pumped() const {}

    // The timeout in milliseconds for an SDL wait of `timeout` (-1: none)
    // that must end when an event of our own is due.
    virtual int waitTimeout(int timeout) const { return timeout; }

    // Whether the window system shows SDL its own key events
    // (SDL_SYSWMEVENT), from which the player's keys are told from the ones
    // SDL makes up (platform/sdl/key_reader.h).
    virtual bool tellsKeys() const { return false; }

    // The window system's key event, or change of the keyboard's window, in
    // `message`; nothing for other messages.
    virtual std::optional<SystemKey> keyOf(const SDL_SysWMmsg&) const { return std::nullopt; }

    // Whether the key `code` was up when one of our windows got the keyboard,
    // as the message of that moment tells.
    virtual bool upOnArrival(const SDL_SysWMmsg&, unsigned /*code*/) const { return false; }

    // Whether `key`, taken from SDL's queue, is no new press of the player's
    // (where the window system does not tell its own keys): one SDL made up
    // when one of our windows got the keyboard, or one the game already took
    // from the window system's mark (keptBySdl). Called for every SDL key
    // event taken.
    virtual bool passOver(const SDL_KeyboardEvent&) const { return false; }

    // The type of the events by which the window system marks its own key
    // events on SDL's queue, where SDL may keep one for an input method and
    // hand on nothing (Wayland); 0 where it marks none.
    virtual Uint32 keyMarkType() const { return 0; }

    // The key event that the mark `e`, taken from SDL's queue, stands for,
    // where SDL kept it: a press SDL did not hand on, or the release of such
    // a key (its `code` is SDL's scancode). Nothing where SDL handed it on.
    virtual std::optional<SystemKey> keptBySdl(const SDL_Event&) const { return std::nullopt; }
};

// Prepares every window system built in; once, before SDL_Init.
void prepareWindowSystems();

// The points per game pixel for `window` (made, hidden): the desktop's scale
// where SDL does not count it, or what the player asked for in
// WEIHNACHTSFLUG_SCALE (1: one device pixel per game pixel).
double pointScale(SDL_Window* window);

// The window system of SDL's current video driver; "none" before SDL_Init and
// for a driver without one of its own.
const WindowSystem& windowSystem();

}  // namespace platform::sdl
