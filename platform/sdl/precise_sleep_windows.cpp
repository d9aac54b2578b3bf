// SPDX-License-Identifier: MIT
#include "platform/sdl/precise_sleep.h"

namespace platform::sdl {

using core::Time;

Time preciseStretch() {
    return Time{};
}

// Never called: with no precise stretch, SDL's wait does all the sleeping.
void sleepUntil(Time) {}
bool sleepOn(int, std::optional<Time>) {
    return false;
}

}  // namespace platform::sdl
