// SPDX-License-Identifier: MIT
#pragma once
// The player's key events, read from SDL's queue.
//
// Around a change of the window that has the keyboard, SDL 2.26 makes up key
// events of its own and drops some of the player's:
// - a window that loses the keyboard lets go of every held key, and SDL
//   then drops the real release of such a key (it hands on only the
//   releases of keys it holds down);
// - a window that gets the keyboard on X11 or Wayland presses the modifiers
//   that are held (Shift held while Enter closes a box would be a key of the
//   pair entry), and on X11 lets go of keys that went up meanwhile.
//
// Where the window system hands SDL its own key events (X11, Windows), they
// are the truth: SDL shows each to us (SDL_SYSWMEVENT) just before the key
// event it makes of it. An SDL key event that follows the window system's is
// the player's; one the window system sent and SDL dropped is made here; and
// the rest SDL made up: a made-up press is nobody's, a made-up release is
// marked so (it closes no box). When a window of ours gets the keyboard,
// every key the player pressed there and the window system now has up is
// let go, as the player did while the keyboard moved. Nothing of SDL's own
// record of the keys is changed.
//
// Elsewhere (Wayland) SDL's key events are taken as they come, but for the
// modifiers the compositor says are down when a window gets the keyboard, and
// a release that comes just before the window loses the keyboard, which SDL
// made up; and a key SDL kept for an input method is made here from the
// window system's mark of it (keyMarkType).
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/key_router.h"

namespace platform::sdl {

class KeyReader {
  public:
    // Asks SDL for the window system's own events where it has key events
    // among them. Called once SDL's video is up.
    KeyReader();

    // The player's key events that `e` brings, in order (none, one or, where
    // the keyboard came back, several). Called for every event taken from
    // SDL's queue, in the order taken, while the events after it are still
    // queued.
    std::vector<core::KeyEvent> read(const SDL_Event& e);

    // Whether `e` may bring key events: those to hand to read().
    bool reads(const SDL_Event& e) const;

  private:
    // The window system's own key event that the next SDL key event is made of.
    struct Vouched {
        bool down = false;
        unsigned code = 0;
    };

    void fromSystem(const SDL_SysWMmsg& message, std::vector<core::KeyEvent>& out);
    void fromSdl(const SDL_KeyboardEvent& key, std::vector<core::KeyEvent>& out);
    // A key event of the window system's for the key `code`.
    core::KeyEvent player(bool down, unsigned code, std::uint16_t key);

    bool systemTellsKeys_ = false;
    Uint32 markType_ = 0;
    std::optional<Vouched> vouched_;
    // The keys the player holds down in our windows, by the window system's
    // code, with the virtual-key code each gave.
    std::map<unsigned, std::uint16_t> held_;
    // The virtual-key code each key of the window system gave last.
    std::map<unsigned, std::uint16_t> known_;
};

}  // namespace platform::sdl
