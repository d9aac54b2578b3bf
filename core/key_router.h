// SPDX-License-Identifier: MIT
#pragma once
// Who gets each key event, the game or a message box: the one rule every
// platform follows. A platform translates its own events into KeyEvents and
// hands every one to the router in the order they were typed; the router
// says where it goes.
//
// While a box is open it takes every key event: first those the game has not
// handled yet when the box opens (typed during a pause), then those typed
// while it is open, up to and including the one that closes it. Enter and
// Esc close it when they go down (a repeat too), Space when it comes up, and
// only if its press went to the box (a dialog's button acts on the release),
// so the repeats of a held Space are the box's. Every other key is the box's
// and does nothing. A release the platform made up (SDL lets go of every
// held key when a window loses the keyboard) is not the player's and closes
// nothing.
//
// Without a box, every press and every repeat is the game's, handled in
// full, the repeats of the key that closed a box included; releases are
// nobody's.
#include <cstdint>

#include "core/keys.h"

namespace core {

struct KeyEvent {
    enum class Kind { Press, Repeat, Release };
    Kind kind = Kind::Press;
    std::uint16_t key = 0;  // virtual-key code
    bool madeUp = false;    // a release the platform made up, not the player's

    bool down() const { return kind != Kind::Release; }
    bool operator==(const KeyEvent&) const = default;
};

class KeyRouter {
  public:
    enum class Route {
        Game,       // a press for FormKeyDown
        Box,        // the open box's, and it stays open
        ClosesBox,  // the open box's, and it closes the box
        Nobody,     // a release with no box open
    };

    // A box opens; the platform then routes the keys that wait for the game,
    // in order, before any new one.
    void boxOpened() {
        boxOpen_ = true;
        spaceDown_ = false;
    }

    // The box closed otherwise than by a key (its OK button, its close
    // button, a quit request).
    void boxClosed() { boxOpen_ = false; }

    bool boxOpen() const { return boxOpen_; }

    // A box open for as long as this lives. The router's box ends with it,
    // however the platform's box ends (closed, or an error or a failed wait
    // while it was open), so that no key goes to a box that is not there.
    // Every platform opens its boxes through one.
    class OpenBox {
      public:
        explicit OpenBox(KeyRouter& router) : router_(router) { router_.boxOpened(); }
        ~OpenBox() { router_.boxClosed(); }
        OpenBox(const OpenBox&) = delete;
        OpenBox& operator=(const OpenBox&) = delete;

      private:
        KeyRouter& router_;
    };

    Route route(const KeyEvent& event) {
        if (!boxOpen_) return event.down() ? Route::Game : Route::Nobody;
        switch (event.key) {
            case vk::Return:
            case vk::Escape:
                if (event.down()) return close();
                break;
            case vk::Space:
                if (event.down()) {
                    spaceDown_ = true;
                } else if (spaceDown_ && !event.madeUp) {
                    return close();
                }
                break;
            default:
                break;
        }
        return Route::Box;
    }

  private:
    Route close() {
        boxOpen_ = false;
        return Route::ClosesBox;
    }

    bool boxOpen_ = false;
    bool spaceDown_ = false;  // its press went to the open box
};

}  // namespace core
