// SPDX-License-Identifier: MIT
#pragma once
// The whole contract between the game and the window it runs in, both ways.
//
// FormHandlers: what the window calls. The event loop calls them one at a
// time, each to completion; FormCreate once before the window shows, the
// others for key presses, timer ticks and the close request.
//
// Platform: what the game calls for the effects it cannot have by changing
// the window model alone. The SDL window implements it for real, the web page
// in a canvas, and the tests with a virtual clock that records what was on
// the screen at every repaint.
//
// A failed platform operation throws std::runtime_error with the message the
// player reads; the event loop shows it in the standard error box.
#include <cstdint>
#include <string_view>

#include "scene/form.h"

namespace scene {

class FormHandlers {
  public:
    virtual ~FormHandlers() = default;
    // Once, while the window is created and before it shows.
    virtual void FormCreate() = 0;
    // Every key press, as a virtual-key code (scene/keys.h).
    virtual void FormKeyDown(std::uint16_t key) = 0;
    // The ticks of Timer1, Timer2 and Timer3, while each is enabled.
    virtual void Timer1Timer() = 0;
    virtual void Timer2Timer() = 0;
    virtual void Timer3Timer() = 0;
    // The window closes; no handler runs after this one.
    virtual void FormClose() = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // Puts every pending change of the window model on the screen before the
    // handler goes on. Called by the timer ticks for the plane and the star.
    virtual void repaintPicture(const Component& picture) = 0;

    // The same, for the whole window. Called by the landing and the help replay.
    virtual void repaintWindow() = 0;

    // Blocks the game for `milliseconds`: no key and no tick is handled
    // meanwhile. Called after a departure from the track and for each pair of
    // the help replay.
    virtual void pause(int milliseconds) = 0;

    // A modal box with an OK button and no icon; returns when the player has
    // closed it, however. Every key press the game has not handled yet when
    // it opens goes to the box, as do those made while it is open (Enter and
    // Esc close it, Space on its release; scene/box_keys.h). Called at
    // start-up and at the landing. Both texts are Windows-1252.
    virtual void messageBox(std::string_view text, std::string_view caption) = 0;

    // The current calendar time in whole seconds, to seed the deal.
    virtual std::int64_t calendarSeconds() = 0;

    // Replaces the file `name` in the working directory with `bytes`, whole or
    // not at all. Throws std::runtime_error with the text of
    // texts::cannotCreate(name) when it cannot. Called by the F3 export.
    virtual void writeFile(std::string_view name, std::string_view bytes) = 0;
};

}  // namespace scene
