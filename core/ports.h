// SPDX-License-Identifier: MIT
#pragma once
// The whole contract between the game, the window core and the platform it
// runs on; everything a platform supplies is named here.
//
// FormHandlers: what the window calls. The event loop calls them one at a
// time, each to completion (a handler that waits, core/task.h, is resumed
// by the loop when its wait is over, and no other runs meanwhile);
// FormCreate once before the window shows, the others for key presses,
// timer ticks and the close request.
//
// Platform: what the game calls for the effects it cannot have by changing
// the window model alone.
//
// EventSource and ErrorBox: what the event loop takes from the platform, the
// input and the clock, and the standard error box.
//
// runProgram: the whole program on a platform. Each platform (platform/sdl,
// platform/web) defines it; the program entry links exactly one of them. The
// tests' virtual platform runs the event loop itself (tests/support).
//
// A failed platform operation throws std::runtime_error with the message the
// player reads; the event loop shows it in the standard error box.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/form.h"
#include "core/task.h"
#include "core/texts.h"

namespace core {

class FormHandlers {
  public:
    virtual ~FormHandlers() = default;
    // Once, while the window is created and before it shows.
    virtual Task FormCreate() = 0;
    // Every key press, as a virtual-key code (core/keys.h).
    virtual Task FormKeyDown(std::uint16_t key) = 0;
    // The ticks of Timer1, Timer2 and Timer3, while each is enabled.
    virtual Task Timer1Timer() = 0;
    virtual Task Timer2Timer() = 0;
    virtual Task Timer3Timer() = 0;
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

    // A modal box with an OK button and no icon; returns when the player has
    // closed it, however. Every key press the game has not handled yet when
    // it opens goes to the box, as do those made while it is open (Enter and
    // Esc close it, Space on its release; core/key_router.h). Called at
    // start-up and at the landing. Both texts are Windows-1252.
    virtual void messageBox(std::string_view text, std::string_view caption) = 0;

    // The current calendar time in whole seconds, to seed the deal.
    virtual std::int64_t calendarSeconds() = 0;

    // Replaces the file `name` in the working directory with `bytes`, whole or
    // not at all. Throws std::runtime_error with the text of
    // texts::cannotCreate(name) when it cannot. Called by the F3 export.
    virtual void writeFile(std::string_view name, std::string_view bytes) = 0;
};

// Time since an arbitrary start, as the event source counts it.
using Time = std::chrono::nanoseconds;

struct InputEvent {
    enum class Type { Key, Close };
    Type type = Type::Key;
    std::uint16_t key = 0;  // virtual-key code, for Type::Key
};

class EventSource {
  public:
    virtual ~EventSource() = default;
    virtual Time now() = 0;
    // The oldest queued input, if any; does not wait.
    virtual std::optional<InputEvent> poll() = 0;
    // Waits until input is queued or `deadline` has come (no deadline: until
    // input). Returns false when no input will ever come again and the loop
    // should end (the end of a recorded script).
    virtual bool wait(std::optional<Time> deadline) = 0;
    // False once the source wants the loop to end even though timers are
    // overdue (a recorded run past its end, whose ticks pause for ever).
    virtual bool goesOn() { return true; }
    // Waits until `until` whatever comes meanwhile, the input kept queued:
    // the game's pause (core::pause). The window is still drawn meanwhile.
    virtual void idle(Time until) = 0;
    // Told when one of the game's pauses begins and when it has ended.
    virtual void pauseBegan(int /*milliseconds*/) {}
    virtual void pauseEnded() {}
};

// The standard error box.
class ErrorBox {
  public:
    virtual ~ErrorBox() = default;
    // Shows an error's `message` as the player reads it: with a full stop
    // appended, an error icon, the program's name as the caption and an OK
    // button. Called by the event loop for an error that escaped a handler.
    void showError(std::string_view message) { showErrorText(texts::errorBoxText(message)); }

  protected:
    // The platform's box for the finished `text`.
    virtual void showErrorText(std::string_view text) = 0;
};

// Makes the window's handlers for the window model and the platform. Called
// once, after the window is made and before FormCreate; the handlers live
// until the event loop has ended.
using HandlerFactory = std::function<std::unique_ptr<FormHandlers>(Form& form, Platform& platform)>;

// Hooks for the benchmarks that time the real thing.
struct ProgramHooks {
    // Told the cost of every screen update that had something to show.
    std::function<void(Time took, int rects)> presented;
    // Told when one of the game's pauses begins.
    std::function<void(int milliseconds)> pausing;
};

// Opens the window, runs the start-up (the introduction box first, then the
// window shows) and the event loop until the window is closed. An error that
// escapes start-up or the loop goes to the standard error box; where not even
// that can be shown, the cause goes where the platform can still say it
// (standard error, the page). Returns the exit code, always 0. Called once,
// by the program entry.
int runProgram(const HandlerFactory& makeHandlers, const ProgramHooks& hooks = {});

}  // namespace core
