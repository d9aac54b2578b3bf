// SPDX-License-Identifier: MIT
#pragma once
// The browser's keys, as the web page hands them over: the virtual-key codes
// the game reads. Free of the browser, so that the native tests check them.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/form.h"
#include "core/keys.h"
#include "platform/web/page_codes.h"

namespace platform::web {

// The virtual-key code of a key event, from the browser's `code` (the key's
// position, named after the US layout: "KeyA", "Digit1", "Numpad1", "F3") and
// `key` (what the layout puts on it: "a", "A", "\xC3\xBC", "F3", "ArrowLeft"),
// by the rule of core/key_map.h that the desktop follows too. Called for
// every key-down event.
std::uint16_t webVirtualKey(std::string_view code, std::string_view key);

// The virtual-key code of one of the page's on-screen keys, by the name its
// button gives in aria-keyshortcuts: "Space", "ArrowLeft" to "ArrowDown",
// "F1" to "F24", "A" to "Z", "0" to "9" (the digit row's). Nothing for a
// name that is no such key. Called for every press, repeat and release of
// an on-screen key.
std::optional<std::uint16_t> onScreenVirtualKey(std::string_view name);

// The on-screen keys the scene needs (KeySet, page_codes.h). Called whenever
// the page is brought up to date with the window model.
KeySet keySetOf(const core::Form& form);

}  // namespace platform::web
