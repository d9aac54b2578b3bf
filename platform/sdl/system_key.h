// SPDX-License-Identifier: MIT
#pragma once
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
};

}  // namespace platform::sdl
