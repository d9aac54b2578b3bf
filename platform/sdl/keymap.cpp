// SPDX-License-Identifier: MIT
#include "platform/sdl/keymap.h"

namespace platform::sdl {

using core::KeyPosition;
using core::virtualKeyOf;

// SDL's scancodes are the keys' USB usages, as KeyPosition numbers them.
#define WF_SAME_POSITION(scancode, position)                   \
    static_assert(static_cast<int>(SDL_SCANCODE_##scancode) == \
                  static_cast<int>(KeyPosition::position))
// Each line checks at compile time that SDL's scancode and KeyPosition give a key the same number,
// so that virtualKey can cast one into the other. For a run such as A to Z, only its two ends are
// asserted.
WF_SAME_POSITION(A, A);
WF_SAME_POSITION(Z, Z);
WF_SAME_POSITION(1, Digit1);
WF_SAME_POSITION(0, Digit0);
WF_SAME_POSITION(RETURN, Enter);
WF_SAME_POSITION(ESCAPE, Escape);
WF_SAME_POSITION(BACKSPACE, Backspace);
WF_SAME_POSITION(TAB, Tab);
WF_SAME_POSITION(SPACE, Space);
WF_SAME_POSITION(MINUS, Minus);
WF_SAME_POSITION(EQUALS, Equal);
WF_SAME_POSITION(LEFTBRACKET, BracketLeft);
WF_SAME_POSITION(RIGHTBRACKET, BracketRight);
WF_SAME_POSITION(BACKSLASH, Backslash);
WF_SAME_POSITION(NONUSHASH, NonUsHash);
WF_SAME_POSITION(SEMICOLON, Semicolon);
WF_SAME_POSITION(APOSTROPHE, Quote);
WF_SAME_POSITION(GRAVE, Backquote);
WF_SAME_POSITION(COMMA, Comma);
WF_SAME_POSITION(PERIOD, Period);
WF_SAME_POSITION(SLASH, Slash);
WF_SAME_POSITION(CAPSLOCK, CapsLock);
WF_SAME_POSITION(F1, F1);
WF_SAME_POSITION(F12, F12);
WF_SAME_POSITION(PRINTSCREEN, PrintScreen);
WF_SAME_POSITION(SCROLLLOCK, ScrollLock);
WF_SAME_POSITION(PAUSE, Pause);
WF_SAME_POSITION(INSERT, Insert);
WF_SAME_POSITION(HOME, Home);
WF_SAME_POSITION(PAGEUP, PageUp);
WF_SAME_POSITION(DELETE, Delete);
WF_SAME_POSITION(END, End);
WF_SAME_POSITION(PAGEDOWN, PageDown);
WF_SAME_POSITION(RIGHT, ArrowRight);
WF_SAME_POSITION(LEFT, ArrowLeft);
WF_SAME_POSITION(DOWN, ArrowDown);
WF_SAME_POSITION(UP, ArrowUp);
// NumLock is SDL's NUMLOCKCLEAR, the key that is NumLock or Clear by platform, at one position.
WF_SAME_POSITION(NUMLOCKCLEAR, NumLock);
WF_SAME_POSITION(KP_DIVIDE, NumpadDivide);
WF_SAME_POSITION(KP_MULTIPLY, NumpadMultiply);
WF_SAME_POSITION(KP_MINUS, NumpadSubtract);
WF_SAME_POSITION(KP_PLUS, NumpadAdd);
WF_SAME_POSITION(KP_ENTER, NumpadEnter);
WF_SAME_POSITION(KP_1, Numpad1);
WF_SAME_POSITION(KP_0, Numpad0);
// KP_PERIOD and KP_DECIMAL are separate positions, checked one by one as NumpadDecimal and
// NumpadDecimal2.
WF_SAME_POSITION(KP_PERIOD, NumpadDecimal);
WF_SAME_POSITION(NONUSBACKSLASH, IntlBackslash);
WF_SAME_POSITION(APPLICATION, ContextMenu);
WF_SAME_POSITION(F13, F13);
WF_SAME_POSITION(F24, F24);
WF_SAME_POSITION(EXECUTE, Execute);
WF_SAME_POSITION(HELP, Help);
WF_SAME_POSITION(SELECT, Select);
WF_SAME_POSITION(VOLUMEUP, VolumeUp);
WF_SAME_POSITION(VOLUMEDOWN, VolumeDown);
WF_SAME_POSITION(CLEAR, Clear);
// RETURN2 is a second Enter position, kept apart from RETURN's Enter.
WF_SAME_POSITION(RETURN2, Enter2);
WF_SAME_POSITION(KP_CLEAR, NumpadClear);
WF_SAME_POSITION(KP_DECIMAL, NumpadDecimal2);
// The eight modifiers sit in one block, left then right, each checked.
WF_SAME_POSITION(LCTRL, ControlLeft);
WF_SAME_POSITION(LSHIFT, ShiftLeft);
WF_SAME_POSITION(LALT, AltLeft);
WF_SAME_POSITION(LGUI, MetaLeft);
WF_SAME_POSITION(RCTRL, ControlRight);
WF_SAME_POSITION(RSHIFT, ShiftRight);
WF_SAME_POSITION(RALT, AltRight);
WF_SAME_POSITION(RGUI, MetaRight);
WF_SAME_POSITION(AUDIONEXT, MediaTrackNext);
WF_SAME_POSITION(AUDIOPREV, MediaTrackPrevious);
WF_SAME_POSITION(AUDIOSTOP, MediaStop);
WF_SAME_POSITION(AUDIOPLAY, MediaPlayPause);
WF_SAME_POSITION(AUDIOMUTE, VolumeMute);
WF_SAME_POSITION(SLEEP, Sleep);
#undef WF_SAME_POSITION

// The layout's character comes only from a key code below 0x80. For example, 'a' (0x61) gives 'a',
// while F1's key code carries SDL's scancode flag and so gives 0. Zero (SDLK_UNKNOWN) and negative
// codes also give 0.
std::uint16_t virtualKey(SDL_Keycode keycode, SDL_Scancode scancode, bool numLock) {
    // SDL's key code of a key that types a character is that character.
    const char typed = keycode > 0 && keycode < 0x80 ? static_cast<char>(keycode) : 0;
    // The scancode is taken as the position unchanged, which the asserts above allow. The NumLock
    // state passes through for core's rule to choose between a numpad key's digit and its second
    // function.
    return virtualKeyOf(static_cast<KeyPosition>(scancode), typed, numLock);
}

}  // namespace platform::sdl
