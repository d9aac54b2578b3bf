// SPDX-License-Identifier: MIT
#include "platform/sdl/wayland_keys.h"

#include <SDL_syswm.h>
#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

namespace platform::sdl {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
namespace {

using Clock = std::chrono::steady_clock;

struct KeyPlace {
    std::uint32_t code;  // Linux's key code, as Wayland names keys
    SDL_Scancode scancode;
    bool repeats;  // the modifiers and locks do not
};

// SDL's scancode of each key of a PC keyboard, by the position SDL gives it
// on Wayland; keys not named here are left to SDL alone.
constexpr KeyPlace kPlaces[] = {
    {KEY_ESC, SDL_SCANCODE_ESCAPE, true},
    {KEY_1, SDL_SCANCODE_1, true},
    {KEY_2, SDL_SCANCODE_2, true},
    {KEY_3, SDL_SCANCODE_3, true},
    {KEY_4, SDL_SCANCODE_4, true},
    {KEY_5, SDL_SCANCODE_5, true},
    {KEY_6, SDL_SCANCODE_6, true},
    {KEY_7, SDL_SCANCODE_7, true},
    {KEY_8, SDL_SCANCODE_8, true},
    {KEY_9, SDL_SCANCODE_9, true},
    {KEY_0, SDL_SCANCODE_0, true},
    {KEY_MINUS, SDL_SCANCODE_MINUS, true},
    {KEY_EQUAL, SDL_SCANCODE_EQUALS, true},
    {KEY_BACKSPACE, SDL_SCANCODE_BACKSPACE, true},
    {KEY_TAB, SDL_SCANCODE_TAB, true},
    {KEY_Q, SDL_SCANCODE_Q, true},
    {KEY_W, SDL_SCANCODE_W, true},
    {KEY_E, SDL_SCANCODE_E, true},
    {KEY_R, SDL_SCANCODE_R, true},
    {KEY_T, SDL_SCANCODE_T, true},
    {KEY_Y, SDL_SCANCODE_Y, true},
    {KEY_U, SDL_SCANCODE_U, true},
    {KEY_I, SDL_SCANCODE_I, true},
    {KEY_O, SDL_SCANCODE_O, true},
    {KEY_P, SDL_SCANCODE_P, true},
    {KEY_LEFTBRACE, SDL_SCANCODE_LEFTBRACKET, true},
    {KEY_RIGHTBRACE, SDL_SCANCODE_RIGHTBRACKET, true},
    {KEY_ENTER, SDL_SCANCODE_RETURN, true},
    {KEY_LEFTCTRL, SDL_SCANCODE_LCTRL, false},
    {KEY_A, SDL_SCANCODE_A, true},
    {KEY_S, SDL_SCANCODE_S, true},
    {KEY_D, SDL_SCANCODE_D, true},
    {KEY_F, SDL_SCANCODE_F, true},
    {KEY_G, SDL_SCANCODE_G, true},
    {KEY_H, SDL_SCANCODE_H, true},
    {KEY_J, SDL_SCANCODE_J, true},
    {KEY_K, SDL_SCANCODE_K, true},
    {KEY_L, SDL_SCANCODE_L, true},
    {KEY_SEMICOLON, SDL_SCANCODE_SEMICOLON, true},
    {KEY_APOSTROPHE, SDL_SCANCODE_APOSTROPHE, true},
    {KEY_GRAVE, SDL_SCANCODE_GRAVE, true},
    {KEY_LEFTSHIFT, SDL_SCANCODE_LSHIFT, false},
    {KEY_BACKSLASH, SDL_SCANCODE_BACKSLASH, true},
    {KEY_Z, SDL_SCANCODE_Z, true},
    {KEY_X, SDL_SCANCODE_X, true},
    {KEY_C, SDL_SCANCODE_C, true},
    {KEY_V, SDL_SCANCODE_V, true},
    {KEY_B, SDL_SCANCODE_B, true},
    {KEY_N, SDL_SCANCODE_N, true},
    {KEY_M, SDL_SCANCODE_M, true},
    {KEY_COMMA, SDL_SCANCODE_COMMA, true},
    {KEY_DOT, SDL_SCANCODE_PERIOD, true},
    {KEY_SLASH, SDL_SCANCODE_SLASH, true},
    {KEY_RIGHTSHIFT, SDL_SCANCODE_RSHIFT, false},
    {KEY_KPASTERISK, SDL_SCANCODE_KP_MULTIPLY, true},
    {KEY_LEFTALT, SDL_SCANCODE_LALT, false},
    {KEY_SPACE, SDL_SCANCODE_SPACE, true},
    {KEY_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, false},
    {KEY_F1, SDL_SCANCODE_F1, true},
    {KEY_F2, SDL_SCANCODE_F2, true},
    {KEY_F3, SDL_SCANCODE_F3, true},
    {KEY_F4, SDL_SCANCODE_F4, true},
    {KEY_F5, SDL_SCANCODE_F5, true},
    {KEY_F6, SDL_SCANCODE_F6, true},
    {KEY_F7, SDL_SCANCODE_F7, true},
    {KEY_F8, SDL_SCANCODE_F8, true},
    {KEY_F9, SDL_SCANCODE_F9, true},
    {KEY_F10, SDL_SCANCODE_F10, true},
    {KEY_NUMLOCK, SDL_SCANCODE_NUMLOCKCLEAR, false},
    {KEY_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, false},
    {KEY_KP7, SDL_SCANCODE_KP_7, true},
    {KEY_KP8, SDL_SCANCODE_KP_8, true},
    {KEY_KP9, SDL_SCANCODE_KP_9, true},
    {KEY_KPMINUS, SDL_SCANCODE_KP_MINUS, true},
    {KEY_KP4, SDL_SCANCODE_KP_4, true},
    {KEY_KP5, SDL_SCANCODE_KP_5, true},
    {KEY_KP6, SDL_SCANCODE_KP_6, true},
    {KEY_KPPLUS, SDL_SCANCODE_KP_PLUS, true},
    {KEY_KP1, SDL_SCANCODE_KP_1, true},
    {KEY_KP2, SDL_SCANCODE_KP_2, true},
    {KEY_KP3, SDL_SCANCODE_KP_3, true},
    {KEY_KP0, SDL_SCANCODE_KP_0, true},
    {KEY_KPDOT, SDL_SCANCODE_KP_PERIOD, true},
    {KEY_102ND, SDL_SCANCODE_NONUSBACKSLASH, true},
    {KEY_F11, SDL_SCANCODE_F11, true},
    {KEY_F12, SDL_SCANCODE_F12, true},
    {KEY_KPENTER, SDL_SCANCODE_KP_ENTER, true},
    {KEY_RIGHTCTRL, SDL_SCANCODE_RCTRL, false},
    {KEY_KPSLASH, SDL_SCANCODE_KP_DIVIDE, true},
    {KEY_RIGHTALT, SDL_SCANCODE_RALT, false},
    {KEY_HOME, SDL_SCANCODE_HOME, true},
    {KEY_UP, SDL_SCANCODE_UP, true},
    {KEY_PAGEUP, SDL_SCANCODE_PAGEUP, true},
    {KEY_LEFT, SDL_SCANCODE_LEFT, true},
    {KEY_RIGHT, SDL_SCANCODE_RIGHT, true},
    {KEY_END, SDL_SCANCODE_END, true},
    {KEY_DOWN, SDL_SCANCODE_DOWN, true},
    {KEY_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, true},
    {KEY_INSERT, SDL_SCANCODE_INSERT, true},
    {KEY_DELETE, SDL_SCANCODE_DELETE, true},
    {KEY_PAUSE, SDL_SCANCODE_PAUSE, true},
    {KEY_LEFTMETA, SDL_SCANCODE_LGUI, false},
    {KEY_RIGHTMETA, SDL_SCANCODE_RGUI, false},
    {KEY_COMPOSE, SDL_SCANCODE_APPLICATION, true},
};

const KeyPlace* placeOf(std::uint32_t code) {
    for (const KeyPlace& place : kPlaces) {
        if (place.code == code) return &place;
    }
    return nullptr;
}

// What the game's own listener knows of the keyboard. SDL runs one video
// driver with one connection, so there is one of these.
struct HeldKeys {
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    // The compositor's repeats: per second (0: none) and after how long.
    std::int32_t rate = 0;
    std::chrono::milliseconds delay{};
    // The last key pressed in one of the game's windows, while it is down.
    std::uint32_t lastPressed = 0;
    Clock::time_point pressedAt{};
    // The key repeated here, if any, and when its next repeat is due.
    const KeyPlace* repeating = nullptr;
    Clock::time_point nextRepeat{};
    // The modifiers that were down when a window of ours got the keyboard:
    // SDL presses each of them there, and those presses are not the player's.
    std::vector<SDL_Scancode> madeUpPresses;

    // At most a repeat a millisecond, whatever the compositor says.
    Clock::duration period() const {
        const Clock::duration second = std::chrono::seconds(1);
        return std::max<Clock::duration>(second / rate, std::chrono::milliseconds(1));
    }

    // Repeats `place`, held since `since`, from its next repeat after now on.
    void repeat(const KeyPlace& place, Clock::time_point since) {
        if (rate <= 0 || !place.repeats) return;
        repeating = &place;
        nextRepeat = since + delay;
        const Clock::time_point now = Clock::now();
        if (nextRepeat < now) nextRepeat += (now - nextRepeat) / period() * period() + period();
    }
};

HeldKeys held;

// What a mark says: the key, whether it went down, whether SDL had it down
// when the mark was made.
constexpr Sint32 kScancode = 0xFFFF, kDown = 1 << 16, kSdlHadIt = 1 << 17;

Uint32 markType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// The keys whose press the game took from their marks: their releases are
// the game's too, unless SDL hands on the press after all.
std::set<SDL_Scancode> kept;

void onKeymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) {
    close(fd);  // SDL reads the layout from its own copy
}

// The keys SDL 2.26 presses itself when one of its windows gets the
// keyboard with them down: the modifiers but the locks.
bool pressedOnEnter(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI:
            return true;
        default:
            return false;
    }
}

void onEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array* keys) {
    held.repeating = nullptr;
    Uint8* down = const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
    const KeyPlace* last = nullptr;
    const auto* codes = static_cast<const std::uint32_t*>(keys->data);
    for (std::size_t i = 0; i < keys->size / sizeof *codes; ++i) {
        const KeyPlace* place = placeOf(codes[i]);
        if (place == nullptr) continue;
        if (pressedOnEnter(place->scancode)) held.madeUpPresses.push_back(place->scancode);
        if (down[place->scancode] != 0) continue;
        down[place->scancode] = 1;
        if (codes[i] == held.lastPressed) last = place;
    }
    if (last != nullptr) held.repeat(*last, held.pressedAt);
}

void onLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {
    held.repeating = nullptr;
}

void onKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t code,
           std::uint32_t state) {
    // Keys SDL has no place for are left to SDL.
    if (const KeyPlace* place = placeOf(code)) {
        markKey(place->scancode, state == WL_KEYBOARD_KEY_STATE_PRESSED);
    }
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        // SDL repeats the key that went down last, and this one no more.
        held.repeating = nullptr;
        held.lastPressed = code;
        held.pressedAt = Clock::now();
        return;
    }
    if (held.repeating != nullptr && held.repeating->code == code) held.repeating = nullptr;
    if (code == held.lastPressed) held.lastPressed = 0;
}

void onModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t) {}

void onRepeatInfo(void*, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    held.rate = rate;
    held.delay = std::chrono::milliseconds(std::max(delay, 0));
    if (rate <= 0) held.repeating = nullptr;
}

const wl_keyboard_listener kKeyboardListener = {onKeymap, onEnter,     onLeave,
                                                onKey,    onModifiers, onRepeatInfo};

void onCapabilities(void*, wl_seat* seat, std::uint32_t capabilities) {
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (hasKeyboard && held.keyboard == nullptr) {
        held.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(held.keyboard, &kKeyboardListener, nullptr);
    } else if (!hasKeyboard && held.keyboard != nullptr) {
        wl_keyboard_destroy(held.keyboard);
        held.keyboard = nullptr;
        held.repeating = nullptr;
        held.lastPressed = 0;
    }
}

void onSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {onCapabilities, onSeatName};

// repeat_info came with version 4.
constexpr std::uint32_t kSeatVersion = 4;

void onGlobal(void*, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    // The first seat, as SDL's.
    if (held.seat != nullptr || std::string_view(interface) != wl_seat_interface.name) return;
    held.seat = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
    wl_seat_add_listener(held.seat, &kSeatListener, nullptr);
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

}  // namespace

void watchHeldKeys(SDL_Window* window) {
    static bool asked = false;
    if (asked || window == nullptr) return;
    asked = true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
    wl_display* display = info.info.wl.display;
    // The seat and its keyboard are found, and the keyboard's first events
    // handled, on a queue of our own, so that nothing of SDL's is handled
    // here; then they join SDL's queue, where the keyboard's events are
    // handled as SDL reads.
    wl_event_queue* queue = wl_display_create_queue(display);
    if (queue == nullptr) return;
    auto* ours = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (ours != nullptr) {
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(ours), queue);
        wl_registry* registry = wl_display_get_registry(ours);
        wl_registry_add_listener(registry, &kRegistryListener, nullptr);
        wl_display_roundtrip_queue(display, queue);  // the globals, and the seat bound
        if (held.seat != nullptr) {
            wl_display_roundtrip_queue(display, queue);  // the seat's capabilities
            wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(held.seat), nullptr);
        }
        if (held.keyboard != nullptr) {
            wl_display_roundtrip_queue(display, queue);  // the keyboard's repeats
            wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(held.keyboard), nullptr);
        }
        wl_registry_destroy(registry);
        wl_proxy_wrapper_destroy(ours);
    }
    wl_event_queue_destroy(queue);
}

int heldKeyTimeout(int timeout) {
    if (held.repeating == nullptr) return timeout;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(held.nextRepeat - Clock::now());
    const int due = static_cast<int>(std::clamp<long long>(left.count(), 0, 1 << 30));
    return timeout < 0 ? due : std::min(timeout, due);
}

void pushHeldKeyRepeats() {
    const Clock::time_point now = Clock::now();
    while (held.repeating != nullptr && held.nextRepeat <= now) {
        const SDL_Scancode scancode = held.repeating->scancode;
        SDL_Window* focus = SDL_GetKeyboardFocus();
        // SDL let go of it (the window lost the keyboard) or saw it come up.
        if (focus == nullptr || SDL_GetKeyboardState(nullptr)[scancode] == 0) {
            held.repeating = nullptr;
            break;
        }
        SDL_Event e{};
        e.key.type = SDL_KEYDOWN;
        e.key.timestamp = SDL_GetTicks();
        e.key.windowID = SDL_GetWindowID(focus);
        e.key.state = SDL_PRESSED;
        e.key.repeat = 1;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        e.key.keysym.mod = static_cast<Uint16>(SDL_GetModState());
        SDL_PushEvent(&e);
        held.nextRepeat += held.period();
    }
}

void markKey(SDL_Scancode scancode, bool down) {
    if (markType() == static_cast<Uint32>(-1)) return;
    const bool sdlHasIt = SDL_GetKeyboardState(nullptr)[scancode] != 0;
    SDL_Event e{};
    e.user.type = markType();
    e.user.timestamp = SDL_GetTicks();
    e.user.code = scancode | (down ? kDown : 0) | (sdlHasIt ? kSdlHadIt : 0);
    SDL_PushEvent(&e);
}

bool passOver(const SDL_KeyboardEvent& key) {
    // SDL's press of a key the game already took from its mark: SDL read
    // the compositor's event for its own listener only after the mark was
    // taken (the two listeners' events may come in two reads of the
    // connection). SDL's release of it is the game's release.
    if (key.type == SDL_KEYDOWN && key.repeat == 0 && kept.erase(key.keysym.scancode) != 0) {
        return true;
    }
    auto& made = held.madeUpPresses;
    const auto at = std::find(made.begin(), made.end(), key.keysym.scancode);
    if (at == made.end()) return false;
    made.erase(at);
    return key.type == SDL_KEYDOWN;
}

Uint32 keyMarkEvent() {
    return markType() == static_cast<Uint32>(-1) ? 0 : markType();
}

std::optional<SystemKey> keptKey(const SDL_Event& e) {
    const auto scancode = static_cast<SDL_Scancode>(e.user.code & kScancode);
    const auto key = static_cast<unsigned>(scancode);
    if ((e.user.code & kDown) == 0) {
        if (kept.erase(scancode) == 0) return std::nullopt;
        return SystemKey{SystemKey::Kind::Up, key};
    }
    // SDL's press of it came before the mark, or comes right after it.
    if ((e.user.code & kSdlHadIt) != 0) return std::nullopt;
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_KEYDOWN && next.key.repeat == 0 && next.key.keysym.scancode == scancode) {
        return std::nullopt;
    }
    kept.insert(scancode);
    return SystemKey{SystemKey::Kind::Down, key};
}

#else
// An SDL without its Wayland driver has no keys held into a Wayland window.
void watchHeldKeys(SDL_Window*) {}
int heldKeyTimeout(int timeout) {
    return timeout;
}
void pushHeldKeyRepeats() {}
void markKey(SDL_Scancode, bool) {}
bool passOver(const SDL_KeyboardEvent&) {
    return false;
}
Uint32 keyMarkEvent() {
    return 0;
}
std::optional<SystemKey> keptKey(const SDL_Event&) {
    return std::nullopt;
}
#endif

}  // namespace platform::sdl
