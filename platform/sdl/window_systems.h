// SPDX-License-Identifier: MIT
#pragma once
// Each window system's implementation of the seam (window_system.h): x11.cpp,
// wayland.cpp and win32.cpp, each built where its window system is.
#include "platform/sdl/window_system.h"

namespace platform::sdl {

const WindowSystem& x11WindowSystem();
const WindowSystem& waylandWindowSystem();
const WindowSystem& win32WindowSystem();

}  // namespace platform::sdl
