// SPDX-License-Identifier: MIT
// The marks of the compositor's key events beside SDL's own: each press the
// player made counts once, whichever of the two the game reads first.
#include "platform/sdl/wayland_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

// What the key reader makes of SDL's queue on Wayland: a mark stands for a
// key SDL kept, and SDL's own key event counts unless it is passed over.
struct Counted {
    int presses = 0;
    int releases = 0;
};

void readQueue(Counted& counted) {
    SDL_Event e;
    while (SDL_PollEvent(&e) == 1) {
        if (e.type == keyMarkEvent()) {
            if (const auto kept = keptKey(e)) {
                ++(kept->kind == SystemKey::Kind::Down ? counted.presses : counted.releases);
            }
        } else if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && !passOver(e.key)) {
            ++(e.type == SDL_KEYDOWN ? counted.presses : counted.releases);
        }
    }
}

void pushSdlKey(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

class WaylandKeys : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(WaylandKeys, EachPressCountsOnceWhicheverCameFirst) {
    // The order in which the game reads a tap of A: the compositor's mark
    // (M), SDL's event (S), and "|" where the game reads the queue.
    const struct {
        const char* order;
        bool sdlHandsOn;
    } cases[] = {
        {"M S | M S", true},    // both of each in one read
        {"M | S M | S", true},  // SDL's events read a step later
        {"M | M |", false},     // an input method kept the key: marks alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        Counted counted;
        bool down = true;
        for (const char* at = c.order; *at != '\0'; ++at) {
            switch (*at) {
                case 'M':
                    markKey(SDL_SCANCODE_A, down);
                    if (!c.sdlHandsOn) down = !down;
                    break;
                case 'S':
                    pushSdlKey(SDL_SCANCODE_A, down);
                    down = !down;
                    break;
                case '|':
                    readQueue(counted);
                    break;
                default:
                    break;
            }
        }
        readQueue(counted);
        EXPECT_EQ(counted.presses, 1);
        EXPECT_EQ(counted.releases, 1);
    }
}

}  // namespace
}  // namespace platform::sdl
