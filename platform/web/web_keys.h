// SPDX-License-Identifier: MIT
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
// by the rule of scene/key_map.h that the desktop follows too. Called for
// every key-down event.
std::uint16_t webVirtualKey(std::string_view code, std::string_view key);

}  // namespace scene
