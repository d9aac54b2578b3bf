// SPDX-License-Identifier: MIT
#pragma once
// The steps of a handler that waits: a coroutine. A handler runs at once, up
// to its first wait (`co_await core::pause(1500)`), and hands the event loop
// a Task that is not done yet; the loop goes on with the wait and resumes the
// handler where it stood when the wait is over. A handler that calls another
// that may wait awaits it (`co_await CheckTrack()`); one that never waits is
// done when it returns. So the game's steps keep their order, and no wait
// blocks the platform's thread.
#include <exception>
#include <utility>

#if __has_include(<coroutine>)
#include <coroutine>
namespace core::coro {
using std::coroutine_handle;
using std::suspend_never;
}  // namespace core::coro
#else
// The page's compiler has only the older, experimental coroutines.
#include <experimental/coroutine>
namespace core::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_never;
}  // namespace core::coro
#endif

namespace core {

class [[nodiscard]] Task {
  public:
    struct promise_type {
        std::exception_ptr error;
        coro::coroutine_handle<> awaiting;  // the task that awaits this one

        Task get_return_object() {
            return Task(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        // Done: the task that awaits it goes on; the frame stays for the
        // Task to read and destroy. (Resumed from here, not handed over: a
        // hand-over is a tail call, which the page's WebAssembly lacks. The
        // nesting is a few handlers deep.)
        struct Finished {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> done) noexcept {
                if (coro::coroutine_handle<> next = done.promise().awaiting) next.resume();
            }
            void await_resume() noexcept {}
        };
        Finished final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    // Whether the handler has run to its end (a Task of no handler is done).
    bool done() const { return !handle_ || handle_.done(); }
    // The error that escaped the handler, once it is done, thrown again.
    void rethrow() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

    // Awaited by another handler: that one goes on when this one is done.
    bool await_ready() const noexcept { return done(); }
    void await_suspend(coro::coroutine_handle<> awaiting) noexcept {
        handle_.promise().awaiting = awaiting;
    }
    void await_resume() const { rethrow(); }

  private:
    explicit Task(coro::coroutine_handle<promise_type> handle) : handle_(handle) {}
    coro::coroutine_handle<promise_type> handle_;
};

// What runs the waits of the handlers: the event loop. It is the one that
// dispatches while a handler runs, so a wait finds it there.
class Waits {
  public:
    virtual ~Waits() = default;
    // The handler suspended at `resume` waits `milliseconds`.
    virtual void pause(int milliseconds, coro::coroutine_handle<> resume) = 0;

    // The loop that runs handlers now, if any.
    static Waits* current() { return current_; }

  protected:
    // Makes `waits` the current loop for as long as this lives.
    class Running {
      public:
        explicit Running(Waits& waits) : before_(std::exchange(current_, &waits)) {}
        ~Running() { current_ = before_; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

      private:
        Waits* before_;
    };

  private:
    static inline Waits* current_ = nullptr;
};

// `co_await pause(ms)`: the game stands still for `ms` milliseconds. No key
// and no tick is handled meanwhile; the keys made meanwhile are handled
// afterwards, in order.
struct Pause {
    int milliseconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> resume) const;
    void await_resume() const noexcept {}
};
inline Pause pause(int milliseconds) {
    return Pause{milliseconds};
}

}  // namespace core
