// SPDX-License-Identifier: MIT
#pragma once
// Which virtual-key code a key gives: the one rule for every platform. A
// platform tells where the key sits and what the layout puts on it; the rule
// says what the game gets, as Windows would send it.
#include <cstdint>

#include "core/keys.h"

namespace core {

// Where a key sits on the keyboard, by its USB usage (keyboard page): the
// numbers SDL's scancodes carry, and what the browser's `code` names. The
// media keys, which the keyboard page lacks, are numbered as SDL numbers them.
enum class KeyPosition : std::uint16_t {
    Unknown = 0,
    A = 4,  // to Z = 29, in alphabetical order
    Z = 29,
    Digit1 = 30,  // to Digit9 = 38, then Digit0 = 39
    Digit0 = 39,
    Enter = 40,
    Escape = 41,
    Backspace = 42,
    Tab = 43,
    Space = 44,
    Minus = 45,
    Equal = 46,
    BracketLeft = 47,
    BracketRight = 48,
    Backslash = 49,
    NonUsHash = 50,
    Semicolon = 51,
    Quote = 52,
    Backquote = 53,
    Comma = 54,
    Period = 55,
    Slash = 56,
    CapsLock = 57,
    F1 = 58,  // to F12 = 69
    F12 = 69,
    PrintScreen = 70,
    ScrollLock = 71,
    Pause = 72,
    Insert = 73,
    Home = 74,
    PageUp = 75,
    Delete = 76,
    End = 77,
    PageDown = 78,
    ArrowRight = 79,
    ArrowLeft = 80,
    ArrowDown = 81,
    ArrowUp = 82,
    NumLock = 83,
    NumpadDivide = 84,
    NumpadMultiply = 85,
    NumpadSubtract = 86,
    NumpadAdd = 87,
    NumpadEnter = 88,
    Numpad1 = 89,
    Numpad2,
    Numpad3,
    Numpad4,
    Numpad5,
    Numpad6,
    Numpad7,
    Numpad8,
    Numpad9,
    Numpad0 = 98,
    NumpadDecimal = 99,
    IntlBackslash = 100,
    ContextMenu = 101,
    F13 = 104,  // to F24 = 115
    F24 = 115,
    Execute = 116,
    Help = 117,
    Select = 119,
    VolumeUp = 128,
    VolumeDown = 129,
    Clear = 156,
    Enter2 = 158,
    NumpadClear = 216,
    NumpadDecimal2 = 220,
    ControlLeft = 224,
    ShiftLeft = 225,
    AltLeft = 226,
    MetaLeft = 227,
    ControlRight = 228,
    ShiftRight = 229,
    AltRight = 230,
    MetaRight = 231,
    MediaTrackNext = 258,
    MediaTrackPrevious = 259,
    MediaStop = 260,
    MediaPlayPause = 261,
    VolumeMute = 262,
    Sleep = 282,
};

// The virtual-key code of a key at `position` on whose key the layout puts
// `typed` (its character when it is plain ASCII, otherwise 0). Letters follow
// the letter on the key, so QWERTZ and AZERTY type what they show, and the
// key's position where the layout has no Latin letters. The digit row, the
// keypad, the function, editing and modifier keys follow the position.
// Punctuation gives the OEM codes of the US layout by position, except + , -
// . which Windows names by their character on every layout. The keypad's
// digits and its point give their own codes with NumLock on and, as on
// Windows, the codes of the navigation keys printed beside them with NumLock
// off. A key the rule does not know gives vk::Unmapped, so that it still
// counts.
vk::Code virtualKeyOf(KeyPosition position, char typed, bool numLock);

}  // namespace core
