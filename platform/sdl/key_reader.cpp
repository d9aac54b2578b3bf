// SPDX-License-Identifier: MIT
#include "platform/sdl/key_reader.h"

#include <SDL_syswm.h>

#include "platform/sdl/keymap.h"
#include "platform/sdl/system_key.h"
#include "platform/sdl/window_system.h"

namespace platform::sdl {

using core::KeyEvent;
namespace vk = core::vk;

namespace {

// SDL lets go of every held key when a window loses the keyboard: those
// releases come just before that window's focus-lost event. Where the window
// system does not tell its own key events, that is how they are known.
bool releasedForFocusLoss(const SDL_KeyboardEvent& key) {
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

std::uint16_t virtualKeyOf(const SDL_KeyboardEvent& key) {
    return virtualKey(key.keysym.sym, key.keysym.scancode, (key.keysym.mod & KMOD_NUM) != 0);
}

}  // namespace

KeyReader::KeyReader()
    : systemTellsKeys_(windowSystem().tellsKeys()), markType_(windowSystem().keyMarkType()) {
    if (systemTellsKeys_) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

std::vector<KeyEvent> KeyReader::read(const SDL_Event& e) {
    std::vector<KeyEvent> out;
    if (e.type == SDL_SYSWMEVENT && systemTellsKeys_ && e.syswm.msg != nullptr) {
        fromSystem(*e.syswm.msg, out);
    } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        fromSdl(e.key, out);
    } else if (markType_ != 0 && e.type == markType_) {
        // A key SDL kept for an input method: as SDL would have handed it on.
        if (const std::optional<SystemKey> kept = windowSystem().keptBySdl(e)) {
            const auto scancode = static_cast<SDL_Scancode>(kept->code);
            const bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
            const std::uint16_t key =
                virtualKey(SDL_GetKeyFromScancode(scancode), scancode, numLock);
            out.push_back({kept->kind == SystemKey::Kind::Down ? KeyEvent::Kind::Press
                                                               : KeyEvent::Kind::Release,
                           key, false});
        }
    }
    return out;
}

bool KeyReader::reads(const SDL_Event& e) const {
    return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_SYSWMEVENT ||
           (markType_ != 0 && e.type == markType_);
}

void KeyReader::fromSystem(const SDL_SysWMmsg& message, std::vector<KeyEvent>& out) {
    const std::optional<SystemKey> key = windowSystem().keyOf(message);
    if (!key) return;
    if (key->kind == SystemKey::Kind::KeyboardIn) {
        // The keys the player let go of while the keyboard was elsewhere.
        for (auto at = held_.begin(); at != held_.end();) {
            if (windowSystem().upOnArrival(message, at->first)) {
                out.push_back({KeyEvent::Kind::Release, at->second, false});
                at = held_.erase(at);
            } else {
                ++at;
            }
        }
        return;
    }
    const bool down = key->kind == SystemKey::Kind::Down;
    // SDL makes its key event of this one right away, if it hands it on at all.
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == (down ? SDL_KEYDOWN : SDL_KEYUP)) {
        vouched_ = Vouched{down, key->code};
        return;
    }
    // SDL dropped it: a release of a key it had let go of, known by what it
    // gave when it went down; or a key SDL has no name for, which counts all
    // the same, by the window system's own virtual key where it names one.
    const auto known = known_.find(key->code);
    if (known != known_.end()) {
        out.push_back(player(down, key->code, known->second));
    } else if (down) {
        const std::uint16_t unnamed = key->virtualKey != 0 ? key->virtualKey : vk::Unmapped;
        known_[key->code] = unnamed;
        out.push_back(player(down, key->code, unnamed));
    }
}

void KeyReader::fromSdl(const SDL_KeyboardEvent& key, std::vector<KeyEvent>& out) {
    const bool down = key.type == SDL_KEYDOWN;
    if (!systemTellsKeys_) {
        if (windowSystem().passOver(key)) return;
        const KeyEvent::Kind kind = !down             ? KeyEvent::Kind::Release
                                    : key.repeat != 0 ? KeyEvent::Kind::Repeat
                                                      : KeyEvent::Kind::Press;
        out.push_back({kind, virtualKeyOf(key), releasedForFocusLoss(key)});
        return;
    }
    const std::optional<Vouched> vouched = vouched_;
    vouched_.reset();
    if (vouched && vouched->down == down) {
        const std::uint16_t vk = virtualKeyOf(key);
        known_[vouched->code] = vk;
        out.push_back(player(down, vouched->code, vk));
        return;
    }
    // SDL made it up: a press is nobody's, a release closes nothing.
    if (!down) out.push_back({KeyEvent::Kind::Release, virtualKeyOf(key), true});
}

KeyEvent KeyReader::player(bool down, unsigned code, std::uint16_t key) {
    if (!down) {
        held_.erase(code);
        return {KeyEvent::Kind::Release, key, false};
    }
    const bool repeat = !held_.emplace(code, key).second;
    return {repeat ? KeyEvent::Kind::Repeat : KeyEvent::Kind::Press, key, false};
}

}  // namespace platform::sdl
