// SPDX-License-Identifier: MIT
#pragma once
// The window's event loop, free of SDL and of any real clock: the event
// source supplies both the input and the time. The SDL window feeds it real
// events on the real clock; the tests feed it a script on a virtual clock.
//
// Its rules: input is handled in the order it came, and queued input before
// due timer ticks; a timer ticks every interval and keeps its phase; a timer
// that fell due during a long handler (a pause) ticks once afterwards, then
// at its next regular slot, and missed ticks are not made up; after the close
// handler no handler runs.
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

#include "core/form.h"
#include "core/ports.h"

namespace core {

class EventLoop {
  public:
    EventLoop(Form& form, FormHandlers& handlers, EventSource& source, ErrorBox& errors);

    // Start-up: runs FormCreate as every handler runs. Called once, before
    // the window shows.
    void create();

    // Dispatches until the window is closed or the source has no more input.
    void run();

    // One dispatch: the oldest queued input, else the most overdue timer
    // tick, else a wait for either. Returns false once the loop has ended.
    bool step();

    bool closed() const { return closed_; }

    // When the next timer tick is due, if any timer runs.
    std::optional<Time> nextDue() const;

  private:
    // Runs `handler` as the loop runs every handler: an error that escapes it
    // goes to the error box, and the timers it switched are noted.
    template <typename Handler>
    void dispatch(Handler&& handler);

    struct TimerState {
        bool running = false;
        std::uint32_t starts = 0;
        Time due{};
    };

    Component& timer(std::size_t i);
    void syncTimers();
    void handleInput(const InputEvent& event);
    void tick(std::size_t i, Time now);
    void reportError(std::string_view message);

    Form& form_;
    FormHandlers& handlers_;
    EventSource& source_;
    ErrorBox& errors_;
    std::array<TimerState, 3> timers_{};
    bool closed_ = false;
};

template <typename Handler>
void EventLoop::dispatch(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        reportError(error.what());
    }
    syncTimers();
}

}  // namespace core
