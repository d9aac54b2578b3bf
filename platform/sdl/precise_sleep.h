// SPDX-License-Identifier: MIT
#pragma once
// Sleeping finer than SDL's waits, which count in whole milliseconds and may
// wake a little late: one implementation per operating system
// (precise_sleep_posix.cpp, precise_sleep_windows.cpp).
#include <optional>

#include "core/ports.h"

namespace platform::sdl {

// The last stretch before a deadline that is slept here rather than in SDL's
// wait. Zero where the system sleeps no finer than SDL's wait (Windows, where
// SDL asks for the 1-ms system timer): there SDL's wait goes all the way.
core::Time preciseStretch();

// Sleeps until `deadline` on the steady clock, to the nanosecond where the
// system can.
void sleepUntil(core::Time deadline);

// Sleeps until the descriptor `fd` has something to read or `span` has
// passed (nothing: no limit), or a signal comes; returns whether it woke
// for anything but the time. Only where preciseStretch() is not zero.
bool sleepOn(int fd, std::optional<core::Time> span);

}  // namespace platform::sdl
