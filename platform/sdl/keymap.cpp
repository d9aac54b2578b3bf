// SPDX-License-Identifier: MIT
#include "platform/sdl/keymap.h"

namespace scene {
namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    vk::Code code;
};

// Keys that mean the same wherever they are: editing, navigation, modifiers
// (left and right alike), the keypad and the digit row.
constexpr ScancodeKey kFixed[] = {
    {SDL_SCANCODE_BACKSPACE, vk::Back},
    {SDL_SCANCODE_TAB, vk::Tab},
    {SDL_SCANCODE_KP_CLEAR, vk::Clear},
    {SDL_SCANCODE_CLEAR, vk::Clear},
    {SDL_SCANCODE_RETURN, vk::Return},
    {SDL_SCANCODE_RETURN2, vk::Return},
    {SDL_SCANCODE_KP_ENTER, vk::Return},
    {SDL_SCANCODE_LSHIFT, vk::Shift},
    {SDL_SCANCODE_RSHIFT, vk::Shift},
    {SDL_SCANCODE_LCTRL, vk::Control},
    {SDL_SCANCODE_RCTRL, vk::Control},
    {SDL_SCANCODE_LALT, vk::Menu},
    {SDL_SCANCODE_RALT, vk::Menu},
    {SDL_SCANCODE_PAUSE, vk::Pause},
    {SDL_SCANCODE_CAPSLOCK, vk::Capital},
    {SDL_SCANCODE_ESCAPE, vk::Escape},
    {SDL_SCANCODE_SPACE, vk::Space},
    {SDL_SCANCODE_PAGEUP, vk::Prior},
    {SDL_SCANCODE_PAGEDOWN, vk::Next},
    {SDL_SCANCODE_END, vk::End},
    {SDL_SCANCODE_HOME, vk::Home},
    {SDL_SCANCODE_LEFT, vk::Left},
    {SDL_SCANCODE_UP, vk::Up},
    {SDL_SCANCODE_RIGHT, vk::Right},
    {SDL_SCANCODE_DOWN, vk::Down},
    {SDL_SCANCODE_SELECT, vk::Select},
    {SDL_SCANCODE_EXECUTE, vk::Execute},
    {SDL_SCANCODE_PRINTSCREEN, vk::Snapshot},
    {SDL_SCANCODE_INSERT, vk::Insert},
    {SDL_SCANCODE_DELETE, vk::Delete},
    {SDL_SCANCODE_HELP, vk::Help},
    {SDL_SCANCODE_0, vk::digit(0)},
    {SDL_SCANCODE_1, vk::digit(1)},
    {SDL_SCANCODE_2, vk::digit(2)},
    {SDL_SCANCODE_3, vk::digit(3)},
    {SDL_SCANCODE_4, vk::digit(4)},
    {SDL_SCANCODE_5, vk::digit(5)},
    {SDL_SCANCODE_6, vk::digit(6)},
    {SDL_SCANCODE_7, vk::digit(7)},
    {SDL_SCANCODE_8, vk::digit(8)},
    {SDL_SCANCODE_9, vk::digit(9)},
    {SDL_SCANCODE_LGUI, vk::LWin},
    {SDL_SCANCODE_RGUI, vk::RWin},
    {SDL_SCANCODE_APPLICATION, vk::Apps},
    {SDL_SCANCODE_SLEEP, vk::Sleep},
    {SDL_SCANCODE_KP_0, vk::numpad(0)},
    {SDL_SCANCODE_KP_1, vk::numpad(1)},
    {SDL_SCANCODE_KP_2, vk::numpad(2)},
    {SDL_SCANCODE_KP_3, vk::numpad(3)},
    {SDL_SCANCODE_KP_4, vk::numpad(4)},
    {SDL_SCANCODE_KP_5, vk::numpad(5)},
    {SDL_SCANCODE_KP_6, vk::numpad(6)},
    {SDL_SCANCODE_KP_7, vk::numpad(7)},
    {SDL_SCANCODE_KP_8, vk::numpad(8)},
    {SDL_SCANCODE_KP_9, vk::numpad(9)},
    {SDL_SCANCODE_KP_MULTIPLY, vk::Multiply},
    {SDL_SCANCODE_KP_PLUS, vk::Add},
    {SDL_SCANCODE_KP_MINUS, vk::Subtract},
    {SDL_SCANCODE_KP_PERIOD, vk::Decimal},
    {SDL_SCANCODE_KP_DECIMAL, vk::Decimal},
    {SDL_SCANCODE_KP_DIVIDE, vk::Divide},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, vk::Scroll},
    {SDL_SCANCODE_AUDIOMUTE, vk::VolumeMute},
    {SDL_SCANCODE_VOLUMEDOWN, vk::VolumeDown},
    {SDL_SCANCODE_VOLUMEUP, vk::VolumeUp},
    {SDL_SCANCODE_AUDIONEXT, vk::MediaNext},
    {SDL_SCANCODE_AUDIOPREV, vk::MediaPrev},
    {SDL_SCANCODE_AUDIOSTOP, vk::MediaStop},
    {SDL_SCANCODE_AUDIOPLAY, vk::MediaPlayPause},
};

// The keypad with NumLock off: the navigation key printed beside each digit.
constexpr ScancodeKey kKeypadNavigation[] = {
    {SDL_SCANCODE_KP_0, vk::Insert},      {SDL_SCANCODE_KP_1, vk::End},
    {SDL_SCANCODE_KP_2, vk::Down},        {SDL_SCANCODE_KP_3, vk::Next},
    {SDL_SCANCODE_KP_4, vk::Left},        {SDL_SCANCODE_KP_5, vk::Clear},
    {SDL_SCANCODE_KP_6, vk::Right},       {SDL_SCANCODE_KP_7, vk::Home},
    {SDL_SCANCODE_KP_8, vk::Up},          {SDL_SCANCODE_KP_9, vk::Prior},
    {SDL_SCANCODE_KP_PERIOD, vk::Delete},
};

// The punctuation keys by their position on the US layout.
constexpr ScancodeKey kPunctuation[] = {
    {SDL_SCANCODE_SEMICOLON, vk::Oem1},
    {SDL_SCANCODE_EQUALS, vk::OemPlus},
    {SDL_SCANCODE_COMMA, vk::OemComma},
    {SDL_SCANCODE_MINUS, vk::OemMinus},
    {SDL_SCANCODE_PERIOD, vk::OemPeriod},
    {SDL_SCANCODE_SLASH, vk::Oem2},
    {SDL_SCANCODE_GRAVE, vk::Oem3},
    {SDL_SCANCODE_LEFTBRACKET, vk::Oem4},
    {SDL_SCANCODE_BACKSLASH, vk::Oem5},
    {SDL_SCANCODE_NONUSHASH, vk::Oem5},
    {SDL_SCANCODE_RIGHTBRACKET, vk::Oem6},
    {SDL_SCANCODE_APOSTROPHE, vk::Oem7},
    {SDL_SCANCODE_NONUSBACKSLASH, vk::Oem102},
};

template <std::size_t N>
std::uint16_t find(const ScancodeKey (&table)[N], SDL_Scancode scancode) {
    for (const ScancodeKey& k : table) {
        if (k.scancode == scancode) return k.code;
    }
    return 0;
}

// The four marks whose virtual key Windows fixes on every layout.
std::uint16_t markOnAnyLayout(SDL_Keycode keycode) {
    switch (keycode) {
        case '+':
            return vk::OemPlus;
        case ',':
            return vk::OemComma;
        case '-':
            return vk::OemMinus;
        case '.':
            return vk::OemPeriod;
        default:
            return 0;
    }
}

bool isLetterPosition(SDL_Scancode s) {
    return s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z;
}

}  // namespace

std::uint16_t virtualKey(SDL_Keycode keycode, SDL_Scancode scancode, bool numLock) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        return vk::letter(static_cast<char>('A' + (keycode - SDLK_a)));
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return vk::function(1 + (scancode - SDL_SCANCODE_F1));
    }
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        return vk::function(13 + (scancode - SDL_SCANCODE_F13));
    }
    if (!numLock) {
        if (const vk::Code code = find(kKeypadNavigation, scancode)) return code;
    }
    if (const vk::Code code = find(kFixed, scancode)) return code;
    if (const vk::Code code = markOnAnyLayout(keycode)) return code;
    if (const vk::Code code = find(kPunctuation, scancode)) return code;
    // A letter position whose key is not a Latin letter on this layout (a
    // Cyrillic or Greek letter, a mark): the letter of the position, as the
    // key sends on Windows.
    if (isLetterPosition(scancode)) {
        return vk::letter(static_cast<char>('A' + (scancode - SDL_SCANCODE_A)));
    }
    return vk::Unmapped;
}

namespace {

bool madeUp(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYUP) return false;
    SDL_Event next[16];
    const int n = SDL_PeepEvents(next, 16, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < n; ++i) {
        if (next[i].type == SDL_KEYUP) continue;
        return next[i].type == SDL_WINDOWEVENT &&
               next[i].window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
               next[i].window.windowID == key.windowID;
    }
    return false;
}

}  // namespace

KeyEvent keyEventOf(const SDL_KeyboardEvent& key) {
    const KeyEvent::Kind kind = key.type == SDL_KEYUP ? KeyEvent::Kind::Release
                                : key.repeat != 0     ? KeyEvent::Kind::Repeat
                                                      : KeyEvent::Kind::Press;
    return {kind, virtualKey(key.keysym.sym, key.keysym.scancode, (key.keysym.mod & KMOD_NUM) != 0),
            madeUp(key)};
}

}  // namespace scene
