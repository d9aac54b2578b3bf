// SPDX-License-Identifier: MIT
#include "core/event_loop.h"

#include <stdexcept>

namespace core {

EventLoop::EventLoop(Form& form, FormHandlers& handlers, EventSource& source, ErrorBox& errors)
    : form_(form), handlers_(handlers), source_(source), errors_(errors) {
    // Timers the form already has switched on start running here, each first due one interval
    // after the source's current time.
    syncTimers();
}

// Index 0 gives Timer1 and 1 gives Timer2; any other index gives Timer3, which covers the third
// and last entry of timers_.
Component& EventLoop::timer(std::size_t i) {
    switch (i) {
        case 0:
            return form_.Timer1();
        case 1:
            return form_.Timer2();
        default:
            return form_.Timer3();
    }
}

// Compares the form's timer switches with the loop's own record. A changed starts count means
// setEnabled switched the timer off and on since the last sync, so its rhythm restarts even though
// it is on both times. For example, a timer due at 100 that is switched off and on at 150, with a
// 36 ms interval, becomes due at 186.
void EventLoop::syncTimers() {
    const Time now = source_.now();
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        const Component& t = timer(i);
        TimerState& state = timers_[i];
        if (!t.enabled) {
            state.running = false;
        } else if (!state.running || state.starts != t.starts) {
            // Switched on: the first tick comes one interval from now.
            state.running = true;
            state.due = now + std::chrono::milliseconds(t.interval);
        }
        // Recorded for stopped timers too, so a later start is compared against the latest count.
        state.starts = t.starts;
    }
}

// Empty when no timer runs; step passes it to source_.wait as the deadline.
std::optional<Time> EventLoop::nextDue() const {
    std::optional<Time> next;
    for (const TimerState& state : timers_) {
        if (state.running && (!next || state.due < *next)) next = state.due;
    }
    return next;
}

void EventLoop::reportError(std::string_view message) {
    errors_.showError(message);
}

// Without a current Waits no loop can resume the coroutine, so the pause throws instead of
// suspending.
void Pause::await_suspend(coro::coroutine_handle<> resume) const {
    Waits* const waits = Waits::current();
    if (waits == nullptr) throw std::logic_error("a pause outside the event loop");
    waits->pause(milliseconds, resume);
}

// Only one handle is kept: step and call idle until pauseEnds_ and then resume it.
void EventLoop::pause(int milliseconds, coro::coroutine_handle<> resume) {
    source_.pauseBegan(milliseconds);
    pauseEnds_ = source_.now() + std::chrono::milliseconds(milliseconds);
    resume_ = resume;
}

// pauseEnds_ is cleared before resuming, because the resumed handler may pause again and set a new
// end that a later reset would erase; the Running guard lets that new pause find this loop.
void EventLoop::resumeWaiting() {
    pauseEnds_.reset();
    source_.pauseEnded();
    const Running running(*this);
    std::exchange(resume_, {}).resume();
}

// While the handler is still suspended, its error report and timer sync wait for it to finish.
// Only std::exception is caught here.
void EventLoop::settle() {
    if (!waiting_.done()) return;
    try {
        waiting_.rethrow();
    } catch (const std::exception& error) {
        reportError(error.what());
    }
    waiting_ = Task();
    syncTimers();
}

// Unlike dispatch, an error thrown by the handler reaches the caller, and the timers are not
// synced here.
void EventLoop::call(const std::function<Task()>& handler) {
    {
        const Running running(*this);
        waiting_ = handler();
    }
    // Each resume may start another pause, so the loop idles again until none is left.
    while (pauseEnds_) {
        source_.idle(*pauseEnds_);
        resumeWaiting();
    }
    Task done = std::exchange(waiting_, Task());
    done.rethrow();
}

// FormClose runs first, then closed_ is set, so step ends the loop. Every event that is not Close
// goes to FormKeyDown.
void EventLoop::handleInput(const InputEvent& event) {
    if (event.type == InputEvent::Type::Close) {
        dispatch([&] {
            handlers_.FormClose();
            return Task();
        });
        closed_ = true;
        return;
    }
    dispatch([&] { return handlers_.FormKeyDown(event.key); });
}

void EventLoop::tick(std::size_t i, Time now) {
    // The next regular slot after this moment; slots missed meanwhile are dropped.
    TimerState& state = timers_[i];
    const Time interval = std::chrono::milliseconds(timer(i).interval);
    // Example: interval 36, due 100, now 180: (80 / 36) + 1 = 3, so due becomes 208 and the slots
    // at 136 and 172 are dropped. When now equals due, the next due is due + 36.
    state.due += interval * ((now - state.due) / interval + 1);
    dispatch([&] {
        switch (i) {
            case 0:
                return handlers_.Timer1Timer();
            case 1:
                return handlers_.Timer2Timer();
            default:
                return handlers_.Timer3Timer();
        }
    });
}

bool EventLoop::step() {
    if (closed_) return false;
    if (pauseEnds_) {
        // The waiting handler goes on first; the input waits for it.
        if (source_.now() < *pauseEnds_) {
            source_.idle(*pauseEnds_);
        } else {
            resumeWaiting();
            settle();
        }
        return !closed_;
    }
    if (std::optional<InputEvent> event = source_.poll()) {
        handleInput(*event);
        return !closed_;
    }
    const Time now = source_.now();
    std::optional<std::size_t> due;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        const TimerState& state = timers_[i];
        // On equal due times the strict comparison keeps the lower index, so Timer1 goes before
        // Timer2.
        if (state.running && state.due <= now && (!due || state.due < timers_[*due].due)) due = i;
    }
    if (due) {
        // goesOn is asked only before a timer tick; input and pauses do not consult it.
        if (!source_.goesOn()) return false;
        tick(*due, now);
        return !closed_;
    }
    return source_.wait(nextDue());
}

void EventLoop::create() {
    // FormCreate goes through dispatch, so its errors reach the error box and the timers it
    // enables start running.
    dispatch([&] { return handlers_.FormCreate(); });
}

void EventLoop::run() {
    while (step()) {
    }
}

}  // namespace core
