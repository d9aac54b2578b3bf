// SPDX-License-Identifier: MIT
#include "platform/web/web_keys.h"

#include "core/key_map.h"

namespace platform::web {

using core::Form;
using core::KeyPosition;
using core::virtualKeyOf;
namespace vk = core::vk;

namespace {

using P = KeyPosition;

// A browser `code` name paired with the position it stands for. Several names share a position, so
// either spelling is found.
struct CodePosition {
    std::string_view code;
    KeyPosition position;
};

// The browser's names of the key positions that are not letters, digits or
// function keys.
constexpr CodePosition kPositions[] = {
    {"Enter", P::Enter},
    {"Escape", P::Escape},
    {"Backspace", P::Backspace},
    {"Tab", P::Tab},
    {"Space", P::Space},
    {"Minus", P::Minus},
    {"Equal", P::Equal},
    {"BracketLeft", P::BracketLeft},
    {"BracketRight", P::BracketRight},
    {"Backslash", P::Backslash},
    {"Semicolon", P::Semicolon},
    {"Quote", P::Quote},
    {"Backquote", P::Backquote},
    {"Comma", P::Comma},
    {"Period", P::Period},
    {"Slash", P::Slash},
    {"CapsLock", P::CapsLock},
    {"PrintScreen", P::PrintScreen},
    {"ScrollLock", P::ScrollLock},
    {"Pause", P::Pause},
    {"Insert", P::Insert},
    {"Home", P::Home},
    {"PageUp", P::PageUp},
    {"Delete", P::Delete},
    {"End", P::End},
    {"PageDown", P::PageDown},
    {"ArrowRight", P::ArrowRight},
    {"ArrowLeft", P::ArrowLeft},
    {"ArrowDown", P::ArrowDown},
    {"ArrowUp", P::ArrowUp},
    {"NumLock", P::NumLock},
    {"NumpadDivide", P::NumpadDivide},
    {"NumpadMultiply", P::NumpadMultiply},
    {"NumpadSubtract", P::NumpadSubtract},
    {"NumpadAdd", P::NumpadAdd},
    {"NumpadEnter", P::NumpadEnter},
    {"NumpadDecimal", P::NumpadDecimal},
    {"NumpadClear", P::NumpadClear},
    {"IntlBackslash", P::IntlBackslash},
    {"ContextMenu", P::ContextMenu},
    {"Help", P::Help},
    {"Select", P::Select},
    {"AudioVolumeUp", P::VolumeUp},
    {"VolumeUp", P::VolumeUp},
    {"AudioVolumeDown", P::VolumeDown},
    {"VolumeDown", P::VolumeDown},
    {"AudioVolumeMute", P::VolumeMute},
    {"VolumeMute", P::VolumeMute},
    {"ControlLeft", P::ControlLeft},
    {"ShiftLeft", P::ShiftLeft},
    {"AltLeft", P::AltLeft},
    {"MetaLeft", P::MetaLeft},
    {"OSLeft", P::MetaLeft},
    {"ControlRight", P::ControlRight},
    {"ShiftRight", P::ShiftRight},
    {"AltRight", P::AltRight},
    {"MetaRight", P::MetaRight},
    {"OSRight", P::MetaRight},
    {"MediaTrackNext", P::MediaTrackNext},
    {"MediaTrackPrevious", P::MediaTrackPrevious},
    {"MediaStop", P::MediaStop},
    {"MediaPlayPause", P::MediaPlayPause},
    {"Sleep", P::Sleep},
};

// Needs each run of positions it steps through (A to Z, Digit1 to Digit0, Numpad1 to Numpad0, F1
// to F12, F13 to F24) to be consecutive in KeyPosition.
KeyPosition offset(KeyPosition first, int n) {
    return static_cast<KeyPosition>(static_cast<int>(first) + n);
}

// "<prefix><n>" with n from `low` to `high`: n, or -1.
int numbered(std::string_view code, std::string_view prefix, int low, int high) {
    // At least one character must follow the prefix, so "F" alone gives -1.
    if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return -1;
    int n = 0;
    for (char c : code.substr(prefix.size())) {
        // Stopping once n passes `high` keeps a long digit string from overflowing: "F999" gives
        // -1 at its third digit.
        if (c < '0' || c > '9' || n > high) return -1;
        n = n * 10 + (c - '0');
    }
    // The range is checked only at the end, so "F0" and "Digit10" give -1.
    return n >= low && n <= high ? n : -1;
}

// The position a `code` names: "KeyA", "Digit1", "Numpad1", "F3", "Enter".
KeyPosition positionOf(std::string_view code) {
    // Only an uppercase letter after "Key" counts, so "Keya" falls through to Unknown.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return offset(P::A, code[3] - 'A');
    }
    // The digit row and the keypad count 1 to 9, then 0.
    if (const int n = numbered(code, "Digit", 0, 9); n >= 0) {
        // Digit1 maps to 0 steps and Digit9 to 8, while Digit0 maps to 9, the last of the row.
        return offset(P::Digit1, (n + 9) % 10);
    }
    if (const int n = numbered(code, "Numpad", 0, 9); n >= 0) {
        return offset(P::Numpad1, (n + 9) % 10);
    }
    if (const int n = numbered(code, "F", 1, 24); n >= 0) {
        // F1 to F12 and F13 to F24 are two separate runs, so F13 starts again at offset 0 from
        // P::F13.
        return n <= 12 ? offset(P::F1, n - 1) : offset(P::F13, n - 13);
    }
    // Looked up one entry after another; a code matching no entry and no pattern above is Unknown.
    for (const CodePosition& p : kPositions) {
        if (p.code == code) return p.position;
    }
    return P::Unknown;
}

}  // namespace

std::optional<std::uint16_t> onScreenVirtualKey(std::string_view name) {
    // Only uppercase letters and digits, each a single character, count as letters and digits
    // here.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return vk::letter(name[0]);
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return vk::digit(name[0] - '0');
    if (const int n = numbered(name, "F", 1, 24); n >= 0) return vk::function(n);
    if (name == "Space") return vk::Space;
    if (name == "ArrowLeft") return vk::Left;
    if (name == "ArrowUp") return vk::Up;
    if (name == "ArrowRight") return vk::Right;
    if (name == "ArrowDown") return vk::Down;
    return std::nullopt;
}

KeySet keySetOf(const Form& form) {
    // Image2's visibility alone chooses the set.
    return form.byName("Image2").visible ? KeySet::Baubles : KeySet::Flight;
}

std::uint16_t webVirtualKey(std::string_view code, std::string_view key) {
    // `key` is one character when the key types one; a name ("ArrowLeft",
    // "Enter", "Dead") otherwise. The keypad types its digits with NumLock
    // on and names the navigation keys with NumLock off.
    const bool typesOne = key.size() == 1;
    // key.size() counts bytes, so a character of several UTF-8 bytes gives typesOne false. A
    // single byte at or above 0x80 still counts as typing one, but with typed 0.
    const char typed = typesOne && static_cast<unsigned char>(key[0]) < 0x80 ? key[0] : 0;
    // From here the position, the typed ASCII character and typesOne decide the code by
    // core/key_map.h's rule.
    return virtualKeyOf(positionOf(code), typed, typesOne);
}

}  // namespace platform::web
