#pragma once
// What a message box does with the keys it gets, on every platform. A box
// takes every key press not yet handled when it opens and every one made
// while it is open. Enter and Esc close it on their press; Space closes it on
// its release, as a dialog's button acts on the release, so that the repeats
// of a held Space are the box's too; every other key is the box's and does
// nothing. The platform's box loop feeds it the key events in their order.
#include <cstdint>
#include <utility>

#include "scene/keys.h"

namespace scene {

struct BoxKey {
    enum class Kind { Press, Repeat, Release };
    Kind kind = Kind::Press;
    std::uint16_t key = 0;  // virtual-key code
};

class BoxKeys {
  public:
    // Takes the next key event; true when it closes the box.
    bool take(const BoxKey& event) {
        const bool down = event.kind != BoxKey::Kind::Release;
        switch (event.key) {
            case vk::Return:
            case vk::Escape:
                return down;
            case vk::Space:
                // Only a release whose press the box got: the game may have
                // taken the press before the box opened.
                if (down) {
                    spaceDown_ = true;
                    return false;
                }
                return std::exchange(spaceDown_, false);
            default:
                return false;
        }
    }

  private:
    bool spaceDown_ = false;
};

}  // namespace scene
