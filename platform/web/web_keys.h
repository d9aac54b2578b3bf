#pragma once
// The browser's keys, as the web page hands them over: the virtual-key codes
// the game reads, and who gets each key while a message box is open. Free of
// the browser, so that the native tests check the same rules.
#include <cstdint>
#include <optional>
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

// A key going down (repeats included) or coming up.
struct KeyEvent {
    bool down = true;
    bool repeat = false;
    std::uint16_t key = 0;  // virtual-key code

    bool operator==(const KeyEvent&) const = default;
};

// Decides who gets each key event, by the rule of the desktop's message
// boxes: every key press not yet handled when a box opens goes to the box;
// Enter and Esc close it on their press, Space closes it on its release (a
// press of it went to the box), every other key is consumed; a key that
// closed a box does not reach the game by its repeats. The web platform
// asks for every key event it takes from the page, in order.
class KeyRouter {
  public:
    // A box has opened: it has seen no key yet.
    void boxOpened() { spaceDown_ = false; }

    // A key event while a box is open. Returns true when it closes the box.
    bool forBox(const KeyEvent& event);

    // A key event while no box is open: the press the game gets, if any.
    std::optional<std::uint16_t> forGame(const KeyEvent& event);

  private:
    // Forgets the held key that closed a box once it comes up or is pressed anew.
    bool swallowed(const KeyEvent& event);

    bool spaceDown_ = false;
    std::optional<std::uint16_t> closedBy_;  // held down since it closed a box
};

}  // namespace scene
