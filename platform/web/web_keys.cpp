#include "platform/web/web_keys.h"

namespace scene {
namespace {

struct CodeKey {
    std::string_view code;
    vk::Code vk;
};

// Keys that mean the same wherever they are: editing, navigation, modifiers
// (left and right alike), the keypad and the digit row.
constexpr CodeKey kFixed[] = {
    {"Backspace", vk::Back},
    {"Tab", vk::Tab},
    {"NumpadClear", vk::Clear},
    {"Enter", vk::Return},
    {"NumpadEnter", vk::Return},
    {"ShiftLeft", vk::Shift},
    {"ShiftRight", vk::Shift},
    {"ControlLeft", vk::Control},
    {"ControlRight", vk::Control},
    {"AltLeft", vk::Menu},
    {"AltRight", vk::Menu},
    {"Pause", vk::Pause},
    {"CapsLock", vk::Capital},
    {"Escape", vk::Escape},
    {"Space", vk::Space},
    {"PageUp", vk::Prior},
    {"PageDown", vk::Next},
    {"End", vk::End},
    {"Home", vk::Home},
    {"ArrowLeft", vk::Left},
    {"ArrowUp", vk::Up},
    {"ArrowRight", vk::Right},
    {"ArrowDown", vk::Down},
    {"Select", vk::Select},
    {"PrintScreen", vk::Snapshot},
    {"Insert", vk::Insert},
    {"Delete", vk::Delete},
    {"Help", vk::Help},
    {"Digit0", vk::digit(0)},
    {"Digit1", vk::digit(1)},
    {"Digit2", vk::digit(2)},
    {"Digit3", vk::digit(3)},
    {"Digit4", vk::digit(4)},
    {"Digit5", vk::digit(5)},
    {"Digit6", vk::digit(6)},
    {"Digit7", vk::digit(7)},
    {"Digit8", vk::digit(8)},
    {"Digit9", vk::digit(9)},
    {"MetaLeft", vk::LWin},
    {"MetaRight", vk::RWin},
    {"OSLeft", vk::LWin},
    {"OSRight", vk::RWin},
    {"ContextMenu", vk::Apps},
    {"Sleep", vk::Sleep},
    {"Numpad0", vk::numpad(0)},
    {"Numpad1", vk::numpad(1)},
    {"Numpad2", vk::numpad(2)},
    {"Numpad3", vk::numpad(3)},
    {"Numpad4", vk::numpad(4)},
    {"Numpad5", vk::numpad(5)},
    {"Numpad6", vk::numpad(6)},
    {"Numpad7", vk::numpad(7)},
    {"Numpad8", vk::numpad(8)},
    {"Numpad9", vk::numpad(9)},
    {"NumpadMultiply", vk::Multiply},
    {"NumpadAdd", vk::Add},
    {"NumpadSubtract", vk::Subtract},
    {"NumpadDecimal", vk::Decimal},
    {"NumpadDivide", vk::Divide},
    {"NumLock", vk::NumLock},
    {"ScrollLock", vk::Scroll},
    {"AudioVolumeMute", vk::VolumeMute},
    {"AudioVolumeDown", vk::VolumeDown},
    {"AudioVolumeUp", vk::VolumeUp},
    {"VolumeMute", vk::VolumeMute},
    {"VolumeDown", vk::VolumeDown},
    {"VolumeUp", vk::VolumeUp},
    {"MediaTrackNext", vk::MediaNext},
    {"MediaTrackPrevious", vk::MediaPrev},
    {"MediaStop", vk::MediaStop},
    {"MediaPlayPause", vk::MediaPlayPause},
};

// The punctuation keys by their position on the US layout.
constexpr CodeKey kPunctuation[] = {
    {"Semicolon", vk::Oem1},    {"Equal", vk::OemPlus},    {"Comma", vk::OemComma},
    {"Minus", vk::OemMinus},    {"Period", vk::OemPeriod}, {"Slash", vk::Oem2},
    {"Backquote", vk::Oem3},    {"BracketLeft", vk::Oem4}, {"Backslash", vk::Oem5},
    {"BracketRight", vk::Oem6}, {"Quote", vk::Oem7},       {"IntlBackslash", vk::Oem102},
};

template <std::size_t N>
vk::Code find(const CodeKey (&table)[N], std::string_view code) {
    for (const CodeKey& k : table) {
        if (k.code == code) return k.vk;
    }
    return 0;
}

// "F1" to "F24": the number, or 0.
int functionNumber(std::string_view code) {
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
    int n = 0;
    for (char c : code.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 24 ? n : 0;
}

// The four marks whose virtual key Windows fixes on every layout.
vk::Code markOnAnyLayout(std::string_view key) {
    if (key == "+") return vk::OemPlus;
    if (key == ",") return vk::OemComma;
    if (key == "-") return vk::OemMinus;
    if (key == ".") return vk::OemPeriod;
    return 0;
}

// A single Latin letter, either case: its upper case, or 0.
char latinLetter(std::string_view key) {
    if (key.size() != 1) return 0;
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return c;
    return 0;
}

// "KeyA" to "KeyZ": the letter of the position, or 0.
char letterPosition(std::string_view code) {
    if (code.size() != 4 || code.substr(0, 3) != "Key") return 0;
    return code[3] >= 'A' && code[3] <= 'Z' ? code[3] : 0;
}

}  // namespace

std::uint16_t webVirtualKey(std::string_view code, std::string_view key) {
    if (const char letter = latinLetter(key)) return vk::letter(letter);
    if (const int n = functionNumber(code)) return vk::function(n);
    if (const vk::Code c = find(kFixed, code)) return c;
    if (const vk::Code c = markOnAnyLayout(key)) return c;
    if (const vk::Code c = find(kPunctuation, code)) return c;
    // A letter position whose key is not a Latin letter on this layout (a
    // Cyrillic or Greek letter, a mark): the letter of the position, as the
    // key sends on Windows.
    if (const char letter = letterPosition(code)) return vk::letter(letter);
    return vk::Unmapped;
}

}  // namespace scene
