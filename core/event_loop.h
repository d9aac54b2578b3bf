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
// handler no handler runs. A handler that waits (core::pause) is resumed here
// when its wait is over; until then no other handler runs and the input
// stays queued.
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string_view>

#include "core/form.h"
#include "core/ports.h"
#include "core/task.h"

namespace core {

class EventLoop : private Waits {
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
    // Whether a handler waits (in a pause) to go on.
    bool waiting() const { return !waiting_.done(); }

    // When the next timer tick is due, if any timer runs.
    std::optional<Time> nextDue() const;

    // Calls `handler` as the loop calls one, runs its waits until it is
    // done, and throws what escaped it: a handler called other than for an
    // event (by a test). The timers it switches are noted by the next
    // handler the loop runs.
    void call(const std::function<Task()>& handler);

  private:
    void pause(int milliseconds, coro::coroutine_handle<> resume) override;
    // Ends the pause of the waiting handler and resumes it.
    void resumeWaiting();
    // Once the handler is done: its error to the error box, its timers noted.
    void settle();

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
    // The handler that waits, where it waits, and until when.
    Task waiting_;
    coro::coroutine_handle<> resume_;
    std::optional<Time> pauseEnds_;
};

template <typename Handler>
void EventLoop::dispatch(Handler&& handler) {
    try {
        const Running running(*this);
        waiting_ = handler();
    } catch (const std::exception& error) {
        reportError(error.what());
    }
    settle();
}

}  // namespace core
