// SPDX-License-Identifier: MIT
#include "core/key_map.h"

#include <cstddef>

namespace core {
namespace {

using P = KeyPosition;

struct PositionKey {
    KeyPosition position;
    vk::Code code;
};

// Keys that mean the same wherever they are: editing, navigation, modifiers
// (left and right alike), the keypad and the digit row.
constexpr PositionKey kFixed[] = {
    {P::Backspace, vk::Back},
    {P::Tab, vk::Tab},
    {P::NumpadClear, vk::Clear},
    {P::Clear, vk::Clear},
    {P::Enter, vk::Return},
    {P::Enter2, vk::Return},
    {P::NumpadEnter, vk::Return},
    {P::ShiftLeft, vk::Shift},
    {P::ShiftRight, vk::Shift},
    {P::ControlLeft, vk::Control},
    {P::ControlRight, vk::Control},
    {P::AltLeft, vk::Menu},
    {P::AltRight, vk::Menu},
    {P::Pause, vk::Pause},
    {P::CapsLock, vk::Capital},
    {P::Escape, vk::Escape},
    {P::Space, vk::Space},
    {P::PageUp, vk::Prior},
    {P::PageDown, vk::Next},
    {P::End, vk::End},
    {P::Home, vk::Home},
    {P::ArrowLeft, vk::Left},
    {P::ArrowUp, vk::Up},
    {P::ArrowRight, vk::Right},
    {P::ArrowDown, vk::Down},
    {P::Select, vk::Select},
    {P::Execute, vk::Execute},
    {P::PrintScreen, vk::Snapshot},
    {P::Insert, vk::Insert},
    {P::Delete, vk::Delete},
    {P::Help, vk::Help},
    {P::MetaLeft, vk::LWin},
    {P::MetaRight, vk::RWin},
    {P::ContextMenu, vk::Apps},
    {P::Sleep, vk::Sleep},
    {P::NumpadMultiply, vk::Multiply},
    {P::NumpadAdd, vk::Add},
    {P::NumpadSubtract, vk::Subtract},
    {P::NumpadDecimal, vk::Decimal},
    {P::NumpadDecimal2, vk::Decimal},
    {P::NumpadDivide, vk::Divide},
    {P::NumLock, vk::NumLock},
    {P::ScrollLock, vk::Scroll},
    {P::VolumeMute, vk::VolumeMute},
    {P::VolumeDown, vk::VolumeDown},
    {P::VolumeUp, vk::VolumeUp},
    {P::MediaTrackNext, vk::MediaNext},
    {P::MediaTrackPrevious, vk::MediaPrev},
    {P::MediaStop, vk::MediaStop},
    {P::MediaPlayPause, vk::MediaPlayPause},
};

// The keypad with NumLock off: the navigation key printed beside each digit.
constexpr PositionKey kKeypadNavigation[] = {
    {P::Numpad0, vk::Insert}, {P::Numpad1, vk::End},          {P::Numpad2, vk::Down},
    {P::Numpad3, vk::Next},   {P::Numpad4, vk::Left},         {P::Numpad5, vk::Clear},
    {P::Numpad6, vk::Right},  {P::Numpad7, vk::Home},         {P::Numpad8, vk::Up},
    {P::Numpad9, vk::Prior},  {P::NumpadDecimal, vk::Delete},
};

// The punctuation keys by their position on the US layout.
constexpr PositionKey kPunctuation[] = {
    {P::Semicolon, vk::Oem1},       {P::Equal, vk::OemPlus},     {P::Comma, vk::OemComma},
    {P::Minus, vk::OemMinus},       {P::Period, vk::OemPeriod},  {P::Slash, vk::Oem2},
    {P::Backquote, vk::Oem3},       {P::BracketLeft, vk::Oem4},  {P::Backslash, vk::Oem5},
    {P::NonUsHash, vk::Oem5},       {P::BracketRight, vk::Oem6}, {P::Quote, vk::Oem7},
    {P::IntlBackslash, vk::Oem102},
};

template <std::size_t N>
vk::Code find(const PositionKey (&table)[N], KeyPosition position) {
    for (const PositionKey& k : table) {
        if (k.position == position) return k.code;
    }
    return 0;
}

int number(KeyPosition p) {
    return static_cast<int>(p);
}

bool within(KeyPosition p, KeyPosition first, KeyPosition last) {
    return number(p) >= number(first) && number(p) <= number(last);
}

// The four marks whose virtual key Windows fixes on every layout.
vk::Code markOnAnyLayout(char typed) {
    switch (typed) {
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

}  // namespace

vk::Code virtualKeyOf(KeyPosition position, char typed, bool numLock) {
    if (typed >= 'a' && typed <= 'z') return vk::letter(static_cast<char>(typed - 'a' + 'A'));
    if (typed >= 'A' && typed <= 'Z') return vk::letter(typed);
    if (within(position, P::F1, P::F12)) return vk::function(1 + number(position) - number(P::F1));
    if (within(position, P::F13, P::F24)) {
        return vk::function(13 + number(position) - number(P::F13));
    }
    if (within(position, P::Digit1, P::Digit0)) {
        return vk::digit((1 + number(position) - number(P::Digit1)) % 10);
    }
    if (!numLock) {
        if (const vk::Code code = find(kKeypadNavigation, position)) return code;
    }
    if (within(position, P::Numpad1, P::Numpad0)) {
        return vk::numpad((1 + number(position) - number(P::Numpad1)) % 10);
    }
    if (const vk::Code code = find(kFixed, position)) return code;
    if (const vk::Code code = markOnAnyLayout(typed)) return code;
    if (const vk::Code code = find(kPunctuation, position)) return code;
    // A letter position whose key is not a Latin letter on this layout (a
    // Cyrillic or Greek letter, a mark): the letter of the position, as the
    // key sends on Windows.
    if (within(position, P::A, P::Z)) {
        return vk::letter(static_cast<char>('A' + number(position) - number(P::A)));
    }
    return vk::Unmapped;
}

}  // namespace core
