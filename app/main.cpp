// SPDX-License-Identifier: MIT
// Weihnachtsflug: the program entry, and the one place that knows both the
// game and the platform it runs on, the same for every platform: the build
// links the platform's runProgram (the SDL desktop, or the web page). It reads
// no arguments and always ends with exit code 0.
#include <memory>

#include "core/ports.h"
#include "game/game.h"

int main() {
    return core::runProgram([](core::Form& form, core::Platform& platform) {
        return std::make_unique<game::Game>(form, platform);
    });
}
