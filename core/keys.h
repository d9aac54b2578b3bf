// SPDX-License-Identifier: MIT
#pragma once
// The virtual-key codes of the keyboard, as Windows numbers them: the codes
// the game reads in FormKeyDown. The desktop and the page turn their own key
// events into these: SDL's keys and the browser's by the one rule of
// core/key_map.h (platform/sdl/keymap.h, platform/web/web_keys.h), the page's
// on-screen keys by their names (web_keys.h too). The game, the replays, the
// fuzzer and the tests name keys from here; the key-map tests write the
// numbers out instead, so that a wrong one here shows there.
#include <cstdint>

namespace core::vk {

using Code = std::uint16_t;

inline constexpr Code Back = 8, Tab = 9, Clear = 12, Return = 13;
inline constexpr Code Shift = 16, Control = 17, Menu = 18, Pause = 19, Capital = 20;
inline constexpr Code Escape = 27, Space = 32;
inline constexpr Code Prior = 33, Next = 34, End = 35, Home = 36;  // Page Up, Page Down
inline constexpr Code Left = 37, Up = 38, Right = 39, Down = 40;
inline constexpr Code Select = 41, Execute = 43, Snapshot = 44, Insert = 45, Delete = 46, Help = 47;
inline constexpr Code LWin = 91, RWin = 92, Apps = 93, Sleep = 95;
inline constexpr Code Numpad0 = 96, Numpad9 = 105;  // the keypad digits 0 to 9, in order
inline constexpr Code Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111;
inline constexpr Code F1 = 112, F2 = 113, F3 = 114, F8 = 119, F9 = 120, F10 = 121;
inline constexpr Code F12 = 123, F13 = 124, F24 = 135;
inline constexpr Code NumLock = 144, Scroll = 145;
inline constexpr Code VolumeMute = 173, VolumeDown = 174, VolumeUp = 175;
inline constexpr Code MediaNext = 176, MediaPrev = 177, MediaStop = 178, MediaPlayPause = 179;
// The punctuation keys, by their place on the US layout.
inline constexpr Code Oem1 = 186, OemPlus = 187, OemComma = 188, OemMinus = 189;
inline constexpr Code OemPeriod = 190, Oem2 = 191, Oem3 = 192, Oem4 = 219, Oem5 = 220;
inline constexpr Code Oem6 = 221, Oem7 = 222, Oem102 = 226;

// The digit row and the letters are their characters: '0' to '9', 'A' to 'Z'.
constexpr Code digit(int n) {
    return static_cast<Code>('0' + n);
}
constexpr Code letter(char upper) {
    return static_cast<Code>(upper);
}
// F1 to F24.
constexpr Code function(int n) {
    return static_cast<Code>(n <= 12 ? F1 + n - 1 : F13 + n - 13);
}
constexpr Code numpad(int n) {
    return static_cast<Code>(Numpad0 + n);
}

// Given to a key that has no virtual-key code of its own; the press still counts.
inline constexpr Code Unmapped = 0xFF;

}  // namespace core::vk
