#pragma once
// The browser's keys, as the web page hands them over: the virtual-key codes
// the game reads. Free of the browser, so that the native tests check them.
#include <cstdint>
#include <string_view>

#include "scene/keys.h"

namespace scene {

// The virtual-key code of a key event, from the browser's `code` (the key's
// position, named after the US layout: "KeyA", "Digit1", "Numpad1", "F3") and
// `key` (what the layout puts on it: "a", "A", "\xC3\xBC", "F3", "ArrowLeft"),
// by the rules of the desktop's SDL key map: letters follow the letter on the
// key, so QWERTZ and AZERTY type what they show, and the key's position where
// the layout has no Latin letters; the digit row, the keypad, the function,
// editing and modifier keys follow the position; punctuation gives the OEM
// codes of the US layout by position, except + , - . which are named by
// their character on every layout. Called for every key-down event.
std::uint16_t webVirtualKey(std::string_view code, std::string_view key);

}  // namespace scene
