// SPDX-License-Identifier: MIT
// Weihnachtsflug: the program entry, and the one place that knows both the
// game and the platform it runs on, the same for every platform: the build
// links the platform's runProgram (the SDL desktop, or the web page). It reads
// no arguments and always ends with exit code 0.
#include <memory>

#include "game/game.h"
#include "scene/ports.h"

int main() {
    return scene::runProgram([](scene::Form& form, scene::Platform& platform) {
        return std::make_unique<game::Game>(form, platform);
    });
}
