// SPDX-License-Identifier: MIT
// Keys typed around the message boxes with every kind of timing, on a busy
// machine: presses and releases with random gaps, from none to a held key's
// repeats, before, while and after each kind of box opens and closes (the
// introduction, the landing box after the last pause, the error box of F3).
// The window system's record of the key events it delivered to the game (the
// X server's, or Weston's as the game's Wayland library logs it) is played
// headless through the same key router; the window must show what that game
// shows: no key lost, none counted twice, none left held (a key the game took
// for held would swallow its next press). Every key counts in the two-key
// entry, whose labels show it. Written once for every desktop, through the
// driver (tests/support/driver.h).
//
// WF_STRESS_SEED picks the sequences (3 by default, one whose error box caught
// a swallowed key) and WF_STRESS_ROUNDS how many error boxes one game gets (4
// by default): a longer run on demand.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <random>
#include <string_view>
#include <thread>

#include "../support/driver.h"
#include "core/key_router.h"
#include "core/keys.h"

namespace harness {
namespace {

namespace fs = std::filesystem;
namespace vk = core::vk;

struct Stroke {
    std::string key;  // keysym name
    int holdMs = 0;   // 0: released at once
    int gapMs = 0;    // before the next stroke
};

// On the German layout, its own keys (kGermanKeys), each one key press of
// the two-key entry, as the keyboard sends it.
const std::map<std::string, std::uint16_t>& layoutKeys() {
    static const std::map<std::string, std::uint16_t> keys = [] {
        std::map<std::string, std::uint16_t> german;
        const char* layout = std::getenv("WF_KEYBOARD_LAYOUT");
        if (layout != nullptr && std::string_view(layout) == "de") {
            for (const LayoutKey& k : kGermanKeys) german[k.name] = k.code;
        }
        return german;
    }();
    return keys;
}

// The keys of a stroke and what the game gets from each: symbols, the keys
// that close a box, F3 and the arrow that ends the flight.
const std::map<std::string, std::uint16_t>& keysTyped() {
    static const std::map<std::string, std::uint16_t> keys = [] {
        std::map<std::string, std::uint16_t> all{
            {"Return", vk::Return}, {"Escape", vk::Escape}, {"space", vk::Space},
            {"F3", vk::F3},         {"Left", vk::Left},
        };
        for (char c = '1'; c <= '9'; ++c) all[std::string(1, c)] = static_cast<std::uint16_t>(c);
        for (char c = 'a'; c <= 'w'; ++c) {
            all[std::string(1, c)] = static_cast<std::uint16_t>(c - 'a' + 'A');
        }
        for (const auto& [name, key] : layoutKeys()) all[name] = key;
        return all;
    }();
    return keys;
}

class Strokes {
  public:
    explicit Strokes(unsigned seed) : random_(seed) {}

    // `count` symbols, mostly typed at once, some held past the first
    // repeat; on the German layout now and then one of its own keys instead.
    void symbols(std::vector<Stroke>& out, int count) {
        static const std::string kSymbols = "123456789abcdefghijklmnopqrstuvw";
        static const std::vector<std::string> kLayout = [] {
            std::vector<std::string> names;
            for (const auto& [name, key] : layoutKeys()) names.push_back(name);
            return names;
        }();
        for (int i = 0; i < count; ++i) {
            const int n = static_cast<int>(kLayout.size());
            const int k = pick(0, 31 + n);
            out.push_back({k < 32 ? std::string(1, kSymbols[static_cast<std::size_t>(k)])
                                  : kLayout[static_cast<std::size_t>(k - 32)],
                           holdMs(), gapMs()});
        }
    }
    // A key that closes a box: Enter or Esc (on the press), the space bar
    // (on the release), typed at once or held.
    void closer(std::vector<Stroke>& out) {
        static const char* const kClosers[] = {"Return", "Escape", "space"};
        out.push_back({kClosers[pick(0, 2)], holdMs(), gapMs()});
    }
    // Symbols, a closer and symbols after it.
    std::vector<Stroke> round(int before, int after) {
        std::vector<Stroke> out;
        symbols(out, pick(0, before));
        closer(out);
        symbols(out, pick(0, after));
        return out;
    }
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

  private:
    // Mostly a keyboard's few milliseconds or none at all; now and then
    // past the server's delay before the first repeat.
    int holdMs() {
        if (pick(0, 4) == 0) return pick(50, 900);
        return pick(0, 1) == 0 ? 0 : pick(5, 30);
    }
    int gapMs() { return pick(0, 2) == 0 ? 0 : pick(1, 150); }

    std::mt19937 random_;
};

void type(Driver& keys, const std::vector<Stroke>& strokes) {
    for (const Stroke& s : strokes) {
        if (s.holdMs == 0) {
            keys.tap(s.key);
        } else {
            keys.press(s.key);
            std::this_thread::sleep_for(Ms(s.holdMs));
            keys.release(s.key);
        }
        if (s.gapMs > 0) std::this_thread::sleep_for(Ms(s.gapMs));
    }
}

// The game played headless from the keys the server delivered.
class Model {
  public:
    explicit Model(Driver& keys) {
        for (const auto& [name, key] : keysTyped()) keyOf_[keys.keycode(name)] = key;
    }

    // The game after `delivered`, for the deal of `seed`: a box takes the
    // keys from where it opened, as the router says; whether one is open at
    // the end goes to `boxOpen`.
    std::unique_ptr<Play> play(std::int64_t seed, const std::vector<KeyRecord::Key>& delivered,
                               bool* boxOpen = nullptr) const {
        auto game = std::make_unique<Play>(seed);
        game->failWrites(true);
        core::KeyRouter router;
        router.boxOpened();  // the introduction
        for (const KeyRecord::Key& k : delivered) {
            const auto key = keyOf_.find(k.keycode);
            if (key == keyOf_.end()) throw Failure("a key delivered that was not typed");
            const core::KeyEvent event{
                k.down ? core::KeyEvent::Kind::Press : core::KeyEvent::Kind::Release, key->second,
                false};
            if (router.boxOpen()) {
                router.route(event);
                continue;
            }
            if (!event.down()) continue;
            // Left at once ends the flight in the landing box; F3 as the first
            // key of a pair opens the error box.
            const std::size_t boxes = game->boxes().size();
            game->press(event.key, event.key == vk::Left ? 60000 : 0);
            if (game->boxes().size() > boxes) router.boxOpened();
        }
        if (boxOpen != nullptr) *boxOpen = router.boxOpen();
        return game;
    }

  private:
    std::map<unsigned, std::uint16_t> keyOf_;
};

// Thrown when the record grows while the window is looked at.
struct RecordGrew {};

// The window shows what the game headless shows after the keys delivered,
// as many as the record holds by then (a window system's record may lag
// behind the keys).
void expectPlayed(DrivenRun& t, const Model& model, KeyRecord& delivered, const std::string& what) {
    for (;;) {
        const std::vector<KeyRecord::Key> keys = delivered.keys();
        try {
            t.waitForScreens(
                what, 10,
                [&](Frames& expected, Painter& painter) {
                    for (std::int64_t seed = t.seededFrom - 1; seed <= t.seededTo + 1; ++seed) {
                        expected.add("the game of second " + std::to_string(seed) + " after " +
                                         std::to_string(keys.size()) + " key events",
                                     painter.paint(model.play(seed, keys)->now()));
                    }
                },
                [&] {
                    if (delivered.keys().size() != keys.size()) throw RecordGrew{};
                });
            return;
        } catch (const RecordGrew&) {
            // The record grew while the window was looked at: more keys to show.
        }
    }
}

void stress(DrivenRun& t) {
    const char* seedText = std::getenv("WF_STRESS_SEED");
    const char* roundsText = std::getenv("WF_STRESS_ROUNDS");
    const unsigned seed = seedText ? static_cast<unsigned>(std::stoul(seedText)) : 3;
    const int rounds = roundsText ? std::stoi(roundsText) : 4;
    Strokes strokes(seed);
    Driver& keys = t.driver();
    const BusyMachine busy;
    // The introduction: keys as soon as it shows.
    const std::unique_ptr<KeyRecord> delivered = t.startRecordingKeys();
    fs::create_directory(t.symbolFile());  // the error box of every F3
    const Model model(keys);
    type(keys, strokes.round(3, 3));
    // Keys typed before the box had the keyboard reached no window of the
    // game's (a window manager gives it a moment later): the player tries again.
    bool open = true;
    for (int tries = 0; tries < 20; ++tries) {
        std::this_thread::sleep_for(Ms(300));
        model.play(0, delivered->keys(), &open);
        if (!open) break;
        keys.tap("Return");
    }
    // The start scene, the symbols typed after the introduction's closer
    // counted in the labels, for each second the deal may be of.
    std::vector<core::Components> starts;
    for (std::int64_t s = t.seededFrom - 1; s <= std::time(nullptr) + 2; ++s)
        starts.push_back(model.play(s, delivered->keys())->now());
    keys.waitForWindow(starts, "the game's window after the introduction");
    expectPlayed(t, model, *delivered, "the start scene after the introduction's keys");

    // The landing box: keys typed in the last pause and while it opens.
    const std::size_t before = delivered->keys().size();
    keys.tap("Left");
    const Frames shape = keys.frames();
    Frames lastPause = shape;
    const KeyRecord::Key leftUp{false, keys.keycode("Left")};
    waitFor("Left delivered", 10, [&]() -> Seen {
        const auto& got = delivered->keys();
        if (std::find(got.begin() + static_cast<std::ptrdiff_t>(before), got.end(), leftUp) !=
            got.end()) {
            return fine();
        }
        return "not yet";
    });
    Painter painter(shape.width(), shape.height());
    for (std::int64_t s = t.seededFrom - 1; s <= t.seededTo + 1; ++s) {
        const auto game = model.play(s, delivered->keys());
        if (game->pauses().size() < 15) throw Failure("the headless flight had no fifteenth error");
        lastPause.add("the pause of the fifteenth error of second " + std::to_string(s),
                      painter.paint(game->pauses()[14].components));
    }
    t.waitForFrame(lastPause, "the pause of the fifteenth error", 60);
    type(keys, strokes.round(3, 4));
    keys.waitForBoxGone(GameBox::Landing);
    expectPlayed(t, model, *delivered, "the tree after the landing box's keys");

    // The error box, again and again: F3 and keys right behind it.
    for (int round = 0; round < rounds; ++round) {
        std::vector<Stroke> typed;
        strokes.symbols(typed, strokes.pick(0, 2));
        typed.push_back({"F3", 0, strokes.pick(0, 1) == 0 ? 0 : strokes.pick(1, 100)});
        for (const Stroke& s : strokes.round(3, 3)) typed.push_back(s);
        type(keys, typed);
        keys.waitForBoxGone(GameBox::Error);
        expectPlayed(t, model, *delivered, "the tree after error box " + std::to_string(round + 1));
    }
    // No key left held: the next press counts.
    keys.tap("1");
    expectPlayed(t, model, *delivered, "the tree after one more symbol");
    keys.closeWindow();
    t.expectExitZero(10);
}

}  // namespace

const Shared& stressScenarios() {
    // "serial": a busy machine of its own, both cores taken, nothing else beside it.
    // The German layout as well: its dead keys, Compose and AltGr among the keys.
    static const Shared all{
        {"key-stress", {"bare openbox wine weston serial", stress}},
        {"key-stress-de",
         {"bare openbox wine weston serial env=WF_KEYBOARD_LAYOUT=de "
          "env=WF_KEYBOARD_OPTIONS=compose:menu env=WF_WINE_COMPOSE=none",
          stress}},
    };
    return all;
}

}  // namespace harness
