// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

// A key event as the window system itself tells it, beside SDL's
// (platform/sdl/key_reader.h).

namespace platform::sdl {

struct SystemKey {
    enum class Kind {
        Down,        // a key went down (or repeats)
        Up,          // a key came up
        KeyboardIn,  // one of our windows got the keyboard
    };
    Kind kind = Kind::Down;
    unsigned code = 0;  // the window system's number for the key (Down and Up)
    // The key's virtual-key code where the window system names one (Windows),
    // else 0.
    std::uint16_t virtualKey = 0;
};

}  // namespace platform::sdl
