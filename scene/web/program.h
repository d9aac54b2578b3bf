#pragma once
// The whole program in a web page: the window model, the canvas, the
// handlers and the event loop on the browser's clock. The page's entry passes
// the factory of the game's handlers; the page's benchmark passes one that
// times them.
#include <functional>
#include <memory>

#include "scene/form.h"
#include "scene/ports.h"

namespace scene {

// Makes the window's handlers for the window model and the platform. Called
// once, before FormCreate; the handlers live as long as the page.
using HandlerFactory = std::function<std::unique_ptr<FormHandlers>(Form& form, Platform& platform)>;

struct WebHooks {
    // Told when one of the game's pauses begins.
    std::function<void(int milliseconds)> pausing;
};

// Runs the start-up (the introduction box on the still black canvas, then the
// window shows) and the event loop for as long as the page is open. An error
// that escapes start-up or the loop goes to the standard error box in the
// canvas, or, where even that fails, into the page below it. Returns 0.
int runProgram(const HandlerFactory& makeHandlers, const WebHooks& hooks = {});

}  // namespace scene
