// SPDX-License-Identifier: MIT
#pragma once
// Our own modal message box: a small window with a caption, a word-wrapped
// text, an optional error icon and an OK button. The OK button and the
// window's close button close it; its keys follow scene/box_keys.h: Enter
// and Esc on their press, Space on its release, and every other key is the
// box's.
#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "scene/box_keys.h"
#include "scene/fonts.h"
#include "scene/message_box_face.h"

namespace scene {

// Events that are not for the box while it is open: the main window's
// exposes and close requests still need handling, and a quit request (which
// also closes the box). Keys never get here: they all go to the box.
class BoxBystander {
  public:
    virtual ~BoxBystander() = default;
    virtual void onOtherEvent(const SDL_Event& event) = 0;
};

// A key event that came before the box opened and that the game has not
// handled: it goes to the box first.
struct WaitingKey {
    BoxKey event;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
};

// Shows the box and returns when the player has closed it. `text` and
// `caption` are Windows-1252. `owner` may be null (the box then sits in the
// middle of the screen) or a shown window (the box sits over it). The
// `waiting` keys go to the box before any other; where one of them closes it,
// the box is not shown at all. Returns the key that closed the box if it is
// still held down: its repeats and its release are the box's, and the caller
// must keep them from the game. Throws SdlError, also when the box cannot be
// drawn.
std::optional<SDL_Scancode> runMessageBox(Fonts& fonts, SDL_Window* owner, std::string_view text,
                                          std::string_view caption, BoxStyle style,
                                          BoxBystander& bystander,
                                          const std::vector<WaitingKey>& waiting = {});

// The box's view of an SDL key event, the keys named as the game names them.
BoxKey boxKeyOf(const SDL_KeyboardEvent& key);

}  // namespace scene
