// SPDX-License-Identifier: MIT
#include "platform/sdl/show_deadline.h"

#include <cstdio>
#include <cstdlib>

namespace platform::sdl {

ShowDeadline::ShowDeadline(std::string what) : what_(std::move(what)) {
    watcher_ = std::thread([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate makes this return true once the destructor has set returned_, even if its
        // notify came first; it returns false only after kLimit passes without it.
        if (done_.wait_for(lock, kLimit, [this] { return returned_; })) return;
        std::fprintf(stderr,
                     "weihnachtsflug: cannot show a window: the window system did not %s "
                     "within %lld seconds\n",
                     what_.c_str(), static_cast<long long>(kLimit.count()));
        std::fflush(stderr);
        // The main thread is stuck inside the window system's call.
        std::_Exit(0);
    });
}

ShowDeadline::~ShowDeadline() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so the watcher cannot miss it between checking and sleeping.
        returned_ = true;
    }
    done_.notify_one();
    // Joining keeps the mutex and what_ alive until the watcher's last use.
    watcher_.join();
}

}  // namespace platform::sdl
