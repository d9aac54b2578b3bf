// SPDX-License-Identifier: MIT
#include <poll.h>
#include <time.h>

#include <cerrno>
#include <chrono>

#include "platform/sdl/precise_sleep.h"

namespace platform::sdl {

using core::Time;

namespace {

// Turns steady-clock times into timespecs for two waits: clock_nanosleep to an absolute monotonic
// deadline, and ppoll on one descriptor.
timespec timespecOf(Time t) {
    timespec ts{};
    // The count is taken as nanoseconds: 2500000000 gives 2 s and 500000000 ns.
    ts.tv_sec = static_cast<time_t>(t.count() / 1000000000);
    ts.tv_nsec = static_cast<long>(t.count() % 1000000000);
    return ts;
}

}  // namespace

Time preciseStretch() {
    return std::chrono::microseconds(1500);
}

void sleepUntil(Time deadline) {
    const timespec ts = timespecOf(deadline);
    // With an absolute deadline, sleeping again after a signal (EINTR) adds no drift.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

bool sleepOn(int fd, std::optional<Time> span) {
    pollfd wake{fd, POLLIN, 0};
    const timespec left = timespecOf(span.value_or(Time{}));
    // Zero means the span ran out; a signal (-1) or readable data counts as a wake.
    return ppoll(&wake, 1, span ? &left : nullptr, nullptr) != 0;
}

}  // namespace platform::sdl
