// SPDX-License-Identifier: MIT
#include "platform/sdl/window_system.h"

#include <vector>

#include "draw/sharp_scale.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/window_systems.h"

namespace platform::sdl {
namespace {

const WindowSystem kNone;

// The window systems this build has (CMake says which).
const std::vector<const WindowSystem*>& builtIn() {
    static const std::vector<const WindowSystem*> systems = {
#ifdef WF_X11
        &x11WindowSystem(),
#endif
#ifdef WF_WAYLAND
        &waylandWindowSystem(),
#endif
#ifdef _WIN32
        &win32WindowSystem(),
#endif
    };
    return systems;
}

}  // namespace

void prepareWindowSystems() {
    // SDL 2.26 can miss events queued just before a timed wait without this,
    // on every window system.
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    for (const WindowSystem* system : builtIn()) system->prepare();
}

double pointScale(SDL_Window* window) {
    const char* asked = SDL_getenv("WEIHNACHTSFLUG_SCALE");
    if (const std::optional<double> scale = draw::scaleSetting(asked ? asked : "")) {
        int pointsWide = 0, pointsHigh = 0, pixelsWide = 0, pixelsHigh = 0;
        SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
        SDL_GetWindowSizeInPixels(window, &pixelsWide, &pixelsHigh);
        return *scale / wholeScale(pixelsWide, pixelsHigh, pointsWide, pointsHigh);
    }
    return windowSystem().desktopScale(window);
}

const WindowSystem& windowSystem() {
    // Asked on every pump and wait: the driver's name is compared only when
    // SDL's answer changes (SDL hands out one string per driver).
    static const char* knownDriver = nullptr;
    static const WindowSystem* known = &kNone;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return kNone;
    if (driver == knownDriver) return *known;
    known = &kNone;
    for (const WindowSystem* system : builtIn()) {
        if (system->driver() == driver) known = system;
    }
    knownDriver = driver;
    return *known;
}

}  // namespace platform::sdl
