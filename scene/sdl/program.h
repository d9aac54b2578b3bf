// SPDX-License-Identifier: MIT
#pragma once
// The whole program on SDL: the window model, the real window, the handlers
// and the event loop on the real clock. The program entry passes the factory
// of the game's handlers; the window benchmark passes one that times them,
// with hooks that time the pauses and the screen updates of the real thing.
#include <functional>
#include <memory>

#include "scene/event_loop.h"
#include "scene/form.h"
#include "scene/ports.h"

namespace scene {

// Makes the window's handlers for the window model and the platform. Called
// once, after the window is made and before FormCreate; the handlers live
// until the event loop has ended.
using HandlerFactory = std::function<std::unique_ptr<FormHandlers>(Form& form, Platform& platform)>;

struct ProgramHooks {
    // Told the cost of every screen update that had something to show.
    std::function<void(Time took, int rects)> presented;
    // Told when one of the game's pauses begins.
    std::function<void(int milliseconds)> pausing;
};

// Opens the window, runs the start-up (the introduction box first, then the
// window shows) and the event loop until the window is closed. An error that
// escapes start-up or the loop goes to the standard error box; where no
// window can be opened at all, the cause goes to standard error. Returns the
// exit code, always 0.
int runProgram(const HandlerFactory& makeHandlers, const ProgramHooks& hooks = {});

}  // namespace scene
