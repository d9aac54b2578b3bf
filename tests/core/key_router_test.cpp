// SPDX-License-Identifier: MIT
// Where each key goes around a message box, on every platform: one table of
// key sequences, each event with the place it must reach.
#include "core/key_router.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace core {
namespace {

// Runs a script of words through a router and writes where each key went.
//   box    a box opens (the keys after it are the waiting ones, then those
//          typed while it is open)
//   click  the open box is closed with the mouse
//   +13    key 13 goes down; *13 a repeat of it; -13 it comes up;
//   ~13    a release the platform made up
// Each key gives one word: game, box, CLOSES or nobody.
std::string route(const std::string& script) {
    KeyRouter router;
    std::istringstream words(script);
    std::string word;
    std::string out;
    while (words >> word) {
        if (word == "box") {
            router.boxOpened();
            continue;
        }
        if (word == "click") {
            router.boxClosed();
            continue;
        }
        KeyEvent event;
        event.key = static_cast<std::uint16_t>(std::stoi(word.substr(1)));
        switch (word[0]) {
            case '+':
                event.kind = KeyEvent::Kind::Press;
                break;
            case '*':
                event.kind = KeyEvent::Kind::Repeat;
                break;
            case '~':
                event.madeUp = true;
                [[fallthrough]];
            default:
                event.kind = KeyEvent::Kind::Release;
                break;
        }
        if (!out.empty()) out += ' ';
        switch (router.route(event)) {
            case KeyRouter::Route::Game:
                out += "game";
                break;
            case KeyRouter::Route::Box:
                out += "box";
                break;
            case KeyRouter::Route::ClosesBox:
                out += "CLOSES";
                break;
            case KeyRouter::Route::Nobody:
                out += "nobody";
                break;
        }
    }
    return out;
}

TEST(KeyRouterTest, EachKeyGoesToTheBoxOrTheGame) {
    const struct {
        const char* what;
        const char* script;
        const char* expected;
    } cases[] = {
        {"without a box presses and repeats are the game's, releases nobody's", "+39 *39 *39 -39",
         "game game game nobody"},
        {"Enter closes on its press", "box +13 -13", "CLOSES nobody"},
        {"Esc closes on its press", "box +27 -27", "CLOSES nobody"},
        {"a repeat of Enter held from before the box closes it", "+13 box *13", "game CLOSES"},
        {"Space closes on its release; its press and repeats are the box's", "box +32 *32 *32 -32",
         "box box box CLOSES"},
        {"a Space whose press the game had does not close the box by its release",
         "+32 box -32 +32 -32", "game box box CLOSES"},
        {"every other key is the box's and does nothing", "box +65 -65 +37 *37 -37 +113 +13",
         "box box box box box box CLOSES"},
        {"keys typed after the closing key are the game's, in order: Enter then F2",
         "box +13 +113 -13 -113", "CLOSES game nobody nobody"},
        {"the repeats of the closing key after its box has gone are the game's",
         "box +13 *13 *13 -13", "CLOSES game game nobody"},
        {"Space then F2: the box closes on the release, F2 typed after it is the game's",
         "box +32 -32 +113", "box CLOSES game"},
        {"a release the platform makes up is not the release of Space", "box +32 ~32 *32 -32 +65",
         "box box box CLOSES game"},
        {"after a made-up release the next real release still closes", "+32 box *32 ~32 -32",
         "game box box CLOSES"},
        {"a box closed with the mouse gives the keys back", "box +65 click +65 -65",
         "box game nobody"},
        {"each box starts afresh: a Space down in the last box closes nothing",
         "box +32 click box -32 +13", "box box CLOSES"},
    };
    for (const auto& c : cases) EXPECT_EQ(route(c.script), c.expected) << c.what;
}

// A box that ends otherwise than by a key (its wait failed, its window could
// not be made) leaves no box behind in the router: the next key is the game's.
TEST(KeyRouter, OpenBoxEndsHoweverTheBoxEnds) {
    KeyRouter router;
    try {
        const KeyRouter::OpenBox box(router);
        EXPECT_EQ(router.route({KeyEvent::Kind::Press, vk::letter('A')}), KeyRouter::Route::Box);
        throw std::runtime_error("the box's wait failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(router.route({KeyEvent::Kind::Press, vk::letter('A')}), KeyRouter::Route::Game);
    {
        const KeyRouter::OpenBox box(router);
        EXPECT_EQ(router.route({KeyEvent::Kind::Press, vk::Return}), KeyRouter::Route::ClosesBox);
    }
    EXPECT_FALSE(router.boxOpen());
}

}  // namespace
}  // namespace core
