// SPDX-License-Identifier: MIT
#pragma once
// A limit for the calls that wait on the window system before anything can be
// seen: connecting to it, creating a window, showing one. SDL waits inside them
// without a limit (on Wayland until the compositor has configured the window,
// on X11 until the server has mapped it), so a window system that never
// answers would leave a game running that nobody sees. Past the limit the
// game says so on standard error and ends, with exit code 0 as always.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace platform::sdl {

class ShowDeadline {
  public:
    static constexpr std::chrono::seconds kLimit{5};

    // `what` completes "cannot show a window: the window system did not ...",
    // e.g. "show the window".
    explicit ShowDeadline(std::string what);
    // The call came back in time.
    ~ShowDeadline();
    ShowDeadline(const ShowDeadline&) = delete;
    ShowDeadline& operator=(const ShowDeadline&) = delete;

  private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool returned_ = false;
    std::thread watcher_;
};

}  // namespace platform::sdl
