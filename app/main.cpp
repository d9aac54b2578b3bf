// SPDX-License-Identifier: MIT
// Weihnachtsflug: the program entry, and the one place that knows both the
// game and the platform it runs on. It reads no arguments and always ends
// with exit code 0.
#include <memory>

#include "game/game.h"
#include "scene/sdl/program.h"

int main() {
    return scene::runProgram([](scene::Form& form, scene::Platform& platform) {
        return std::make_unique<game::Game>(form, platform);
    });
}
