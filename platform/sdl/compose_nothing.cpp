// SPDX-License-Identifier: MIT
#include <cstdlib>

#include "platform/sdl/window_systems.h"

namespace platform::sdl {

void composeNothing() {
    // libX11's own input method and libxkbcommon (SDL's Wayland keyboard)
    // both read their table of sequences from here before the locale's.
    setenv("XCOMPOSEFILE", "/dev/null", 1);
}

}  // namespace platform::sdl
