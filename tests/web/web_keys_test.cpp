// SPDX-License-Identifier: MIT
// The web page's keys: the virtual-key codes the game gets for the browser's
// key events on the layouts players have (US, German QWERTZ, French AZERTY
// and a Cyrillic one).
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {

using core::Form;
namespace vk = core::vk;

namespace {

struct Press {
    const char* code;  // KeyboardEvent.code: the position, named after the US layout
    const char* key;   // KeyboardEvent.key: what the layout puts on it
    std::uint16_t vk;
};

// The codes are written as Windows numbers them, not through core/keys.h,
// so that a wrong number there shows here too.
constexpr Press kPresses[] = {
    // The keys of the game.
    {"Space", " ", 32},
    {"ArrowLeft", "ArrowLeft", 37},
    {"ArrowUp", "ArrowUp", 38},
    {"ArrowRight", "ArrowRight", 39},
    {"ArrowDown", "ArrowDown", 40},
    {"F2", "F2", 113},
    {"F3", "F3", 114},
    {"F9", "F9", 120},
    {"F1", "F1", 112},
    {"F12", "F12", 123},
    {"F13", "F13", 124},
    {"F24", "F24", 135},
    {"Digit1", "1", 49},
    {"Digit9", "9", 57},
    {"Digit0", "0", 48},
    {"KeyA", "a", 65},
    {"KeyW", "w", 87},
    {"KeyX", "x", 88},
    {"KeyZ", "z", 90},
    // Shift or Caps Lock change the character, not the key.
    {"KeyA", "A", 65},
    {"Digit1", "!", 49},
    // The keypad digits are not the symbol keys. With Num Lock on they give
    // their own codes; with it off (the key names a navigation key) the
    // codes of the keys printed beside them, as on the desktop.
    {"Numpad0", "0", 96},
    {"Numpad5", "5", 101},
    {"Numpad9", "9", 105},
    {"Numpad1", "End", 35},
    {"Numpad4", "ArrowLeft", 37},
    {"Numpad5", "Clear", 12},
    {"Numpad0", "Insert", 45},
    {"NumpadDecimal", "Delete", 46},
    {"NumpadEnter", "Enter", 13},
    {"NumpadAdd", "+", 107},
    {"NumpadDecimal", ",", 110},
    // Editing, navigation and the modifiers, left and right alike.
    {"Enter", "Enter", 13},
    {"Escape", "Escape", 27},
    {"Tab", "Tab", 9},
    {"Backspace", "Backspace", 8},
    {"ShiftLeft", "Shift", 16},
    {"ShiftRight", "Shift", 16},
    {"ControlLeft", "Control", 17},
    {"ControlRight", "Control", 17},
    {"AltLeft", "Alt", 18},
    {"AltRight", "AltGraph", 18},
    {"MetaLeft", "Meta", 91},
    {"Insert", "Insert", 45},
    {"Delete", "Delete", 46},
    {"Home", "Home", 36},
    {"End", "End", 35},
    {"PageUp", "PageUp", 33},
    {"PageDown", "PageDown", 34},
    {"CapsLock", "CapsLock", 20},
    {"ContextMenu", "ContextMenu", 93},
    // US punctuation.
    {"Semicolon", ";", 186},
    {"Equal", "=", 187},
    {"Comma", ",", 188},
    {"Minus", "-", 189},
    {"Period", ".", 190},
    {"Slash", "/", 191},
    {"Backquote", "`", 192},
    {"BracketLeft", "[", 219},
    {"Backslash", "\\", 220},
    {"BracketRight", "]", 221},
    {"Quote", "'", 222},
    // German QWERTZ: Y and Z swapped by their letters; + and - by their character.
    {"KeyY", "z", 90},
    {"KeyZ", "y", 89},
    {"BracketRight", "+", 187},
    {"Slash", "-", 189},
    {"BracketLeft", "\xC3\xBC", 219},  // ü
    {"Minus", "\xC3\x9F", 189},        // ß
    {"IntlBackslash", "<", 226},
    {"Equal", "Dead", 187},          // the accent key
    {"Backquote", "Dead", 192},      // ^, the other dead key
    {"KeyA", "\xC3\xA2", 65},        // â, after ^: the key A as any other time
    {"KeyM", "m", 77},               // after ^, composing nothing
    {"AltRight", "AltGraph", 18},    // AltGr, one key as on X11
    {"ContextMenu", "Compose", 93},  // a Compose key
    // French AZERTY: letters by their letter, the digit row by position, the
    // comma on the M position is a comma.
    {"KeyQ", "a", 65},
    {"KeyA", "q", 81},
    {"KeyZ", "w", 87},
    {"Semicolon", "m", 77},
    {"KeyM", ",", 188},
    {"Digit1", "&", 49},
    {"Digit2", "\xC3\xA9", 50},  // é
    {"Digit0", "\xC3\xA0", 48},  // à
    // Russian: the letter of the key's position.
    {"KeyA", "\xD1\x84", 65},          // ф
    {"KeyW", "\xD1\x86", 87},          // ц
    {"BracketLeft", "\xD1\x85", 219},  // х
    // Keys without a code still send one, so that they count.
    {"", "Unidentified", 0xFF},
    {"IntlRo", "\\", 0xFF},
};

TEST(WebKeysTest, EveryPressGetsTheWindowsCodeOfItsKey) {
    for (const Press& p : kPresses) {
        EXPECT_EQ(webVirtualKey(p.code, p.key), p.vk) << p.code << " / " << p.key;
    }
}

TEST(WebKeysTest, OnlyTheDigitAndLetterKeysAreSymbolKeys) {
    // The game's symbol keys are the codes 49 to 87; no other key may land
    // there, whatever the layout puts on it.
    std::vector<std::string> codes = {
        "Space",   "Enter",        "Tab",   "Numpad1",   "NumpadAdd",     "Minus",
        "Comma",   "Period",       "Quote", "Semicolon", "IntlBackslash", "IntlRo",
        "IntlYen", "Lang1",        "F1",    "F10",       "F25",           "Fn",
        "ArrowUp", "Unidentified", ""};
    for (int d = 0; d <= 9; ++d) codes.push_back("Digit" + std::to_string(d));
    for (char c = 'A'; c <= 'Z'; ++c) codes.push_back(std::string("Key") + c);
    for (const std::string& code : codes) {
        for (const char* key : {"", "Dead", ",", "\xD0\xB6", "F5", "Process"}) {
            const std::uint16_t vk = webVirtualKey(code, key);
            const bool positional = code.rfind("Key", 0) == 0 || code.rfind("Digit", 0) == 0;
            if (vk >= 49 && vk <= 87) {
                EXPECT_TRUE(positional) << code << " gives " << vk;
            }
            EXPECT_FALSE(vk >= 58 && vk <= 64) << code << " gives " << vk;
            EXPECT_NE(vk, 0) << code << " gives no code";
        }
    }
}

// The page's on-screen keys, by the names their buttons give in
// aria-keyshortcuts: each the code of the keyboard's key.
TEST(WebKeysTest, AnOnScreenKeyGivesTheCodeOfItsKeyboardKey) {
    struct Named {
        const char* name;
        std::optional<std::uint16_t> vk;
    };
    const Named names[] = {
        {"Space", 32},
        {"ArrowLeft", 37},
        {"ArrowUp", 38},
        {"ArrowRight", 39},
        {"ArrowDown", 40},
        {"F2", 113},
        {"F3", 114},
        {"F9", 120},
        {"1", 49},
        {"9", 57},
        {"A", 65},
        {"W", 87},
        {"0", 48},
        {"Z", 90},
        // No key of the page: the game gets nothing.
        {"", std::nullopt},
        {"a", std::nullopt},
        {"Enter", std::nullopt},
        {"F25", std::nullopt},
        {"F0", std::nullopt},
        {"KeyA", std::nullopt},
        {"AB", std::nullopt},
        {" ", std::nullopt},
    };
    for (const Named& n : names) {
        EXPECT_EQ(onScreenVirtualKey(n.name), n.vk) << '"' << n.name << '"';
    }
    // The symbol keys of the game, 1 to 9 and A to W, all there.
    int symbols = 0;
    for (const char* c = "123456789ABCDEFGHIJKLMNOPQRSTUVW"; *c; ++c) {
        const auto vk = onScreenVirtualKey(std::string(1, *c));
        symbols += vk && *vk > 48 && *vk < 88;
    }
    EXPECT_EQ(symbols, 32);
}

// The flight's keys until the tree shows, the baubles' while it does; the
// star, the plane or a label change nothing.
TEST(WebKeysTest, TheOnScreenKeysFollowTheScene) {
    Form form;
    EXPECT_EQ(keySetOf(form), KeySet::Flight) << "at start";
    form.Image1().visible = false;
    form.ImageL().visible = true;
    form.Label2().visible = true;
    EXPECT_EQ(keySetOf(form), KeySet::Flight) << "the tree is not shown yet";
    form.Image2().visible = true;
    EXPECT_EQ(keySetOf(form), KeySet::Baubles) << "the landing showed the tree";
    form.ImageS().visible = true;
    EXPECT_EQ(keySetOf(form), KeySet::Baubles) << "the star on the tree after the win";
}

}  // namespace
}  // namespace platform::web
