// SPDX-License-Identifier: MIT
#pragma once
// Our own modal message box: a small window with a caption, a word-wrapped
// text, an optional error icon and an OK button. The OK button and the
// window's close button close it; the keys close it as the key router says
// (core/key_router.h).
#include <SDL.h>

#include <string_view>

#include "core/key_router.h"
#include "draw/message_box_face.h"
#include "platform/sdl/key_reader.h"

namespace platform::sdl {

// Events that are not for the box while it is open: the main window's
// exposes and close requests still need handling, and a quit request (which
// also closes the box). Keys never get here while the box is open: the
// router has them.
class BoxBystander {
  public:
    virtual ~BoxBystander() = default;
    virtual void onOtherEvent(const SDL_Event& event) = 0;
    // A key read together with the one that closed the box (the keys let go
    // of while the keyboard moved come several from one event): the game's.
    virtual void onKeyAfterBox(const core::KeyEvent& key) = 0;
};

// Shows the box and returns when the player has closed it. `text` and
// `caption` are Windows-1252. `owner` may be null (the box then sits in the
// middle of the screen) or a shown window (the box sits over it). `router`
// has a box open: it has had the keys that waited for the game, and has every
// key typed while the box is open, as `keys` reads them. The key events after
// the one that closes the box stay in SDL's queue for the game. Throws SdlError, also when the
// box cannot be drawn.
void runMessageBox(SDL_Window* owner, std::string_view text, std::string_view caption,
                   draw::BoxStyle style, BoxBystander& bystander, KeyReader& keys,
                   core::KeyRouter& router);

}  // namespace platform::sdl
