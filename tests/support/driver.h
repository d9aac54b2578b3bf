// SPDX-License-Identifier: MIT
#pragma once
// One way to drive the real game on any desktop, for the scenarios that hold
// on more than one: the keys as a keyboard sends them, the game's boxes and
// window found and looked at, the window closed as a player closes it. The X
// driver finds windows by caption (Wine's windows are X windows too); the
// Weston driver finds them on the compositor's output by what they show.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/keys.h"
#include "desktop.h"
#include "frames.h"
#include "game_run.h"

namespace harness {

// The keys the German layout (WF_KEYBOARD_LAYOUT=de, with the Compose key on
// the menu key) adds to the symbols: its two dead keys, the Compose key and
// AltGr, by keysym name, with the virtual-key code the game gets of each and
// SDL's scancode of its key.
struct LayoutKey {
    const char* name;
    std::uint16_t code;
    int scancode;
};
inline constexpr LayoutKey kGermanKeys[] = {
    {"dead_circumflex", core::vk::Oem5, 53},
    {"dead_acute", core::vk::Oem6, 46},
    {"Multi_key", core::vk::Apps, 101},
    {"ISO_Level3_Shift", core::vk::Menu, 230},
};

// The game's message boxes.
enum class GameBox { Intro, Landing, Error };
// A box's text, and whether it shows the error icon.
std::string boxText(GameBox box);
inline bool errorIcon(GameBox box) {
    return box == GameBox::Error;
}

class Driver {
  public:
    virtual ~Driver() = default;

    // Keys as a keyboard sends them; `key` is a keysym name ("Return", "F2").
    virtual void press(std::string_view key) = 0;
    virtual void release(std::string_view key) = 0;
    virtual void tap(std::string_view key) = 0;
    virtual void type(const std::vector<std::string>& keys) = 0;
    // Types `key` as a player does: the release a few milliseconds after the
    // press, at once, with no wait for the keyboard to come to a window.
    // Where the desktop tells which window each key went to, and the press
    // went to none of the game's (a window manager gives a new box the
    // keyboard a moment after it shows), the player, who sees nothing
    // happen, types it again; elsewhere once.
    virtual void typeAsPlayer(std::string_view key);
    // The X keycode of `key`, as a key record (KeyRecord) names it.
    virtual unsigned keycode(std::string_view key) = 0;
    // Runs `typing` while `game` is held still, and returns once the keys
    // it typed wait where the game will read them when it goes on. On X
    // each key is synced with the server, which has by then written it to
    // the game's connection.
    virtual void typeWhileHeld(Process& /*game*/, const std::function<void()>& typing) { typing(); }

    // Waits for `box` to show with the keyboard on it, as a player sees it
    // before typing into it.
    virtual void waitForBox(GameBox box, double seconds) = 0;
    // Waits for `box` to show, whether or not it has the keyboard yet, as a
    // player who types at once sees it.
    virtual void waitForBoxShown(GameBox box, double seconds) = 0;
    // The same, the box showing its OK button down, as while the space bar
    // is held on it.
    virtual void waitForBoxPressed(GameBox box, double seconds) = 0;
    virtual void waitForBoxGone(GameBox box) = 0;
    virtual bool boxShown(GameBox box) = 0;
    // Closes `box`, shown, as a player does with the pointer: a click on its
    // OK button, or on its close button (without a window manager, the close
    // request that button sends).
    virtual void clickOk(GameBox box) = 0;
    virtual void clickClose(GameBox box) = 0;
    // Whether the game's window shows (before it was first seen: with its
    // start scene).
    virtual bool windowShown() = 0;
    // Waits for the game's window to show first, whether or not it has the
    // keyboard yet, as a player who types at once sees it.
    virtual void waitForWindowShown() = 0;
    // Waits for the game's window to show one of `screens`, with the keyboard on it.
    virtual void waitForWindow(const std::vector<core::Components>& screens,
                               const std::string& what) = 0;
    // Empty frames of the game's window as it is now: its size in the game's
    // pixels, and what a look at it leaves out (the pointer's arrow).
    virtual Frames frames() = 0;
    // What the window shows now, in the game's pixels; what it saw instead
    // where a look cannot be trusted yet (a window still being placed).
    virtual draw::PixelBuffer lookAtWindow() = 0;
    virtual Seen windowSettled() { return fine(); }
    // Asks the game's window to close as a player does.
    virtual void closeWindow() = 0;
};

// The keys of every desktop here: through XTEST on the X server, to the
// window that has its keyboard (under Weston, Weston's X window, which hands
// them to the Wayland window that has the focus).
class XTestKeys : public Driver {
  public:
    explicit XTestKeys(Desktop& desk) : desk_(desk) {}
    void press(std::string_view key) override { desk_.press(key); }
    void release(std::string_view key) override { desk_.release(key); }
    void tap(std::string_view key) override { desk_.tap(key); }
    void type(const std::vector<std::string>& keys) override { desk_.type(keys); }
    unsigned keycode(std::string_view key) override { return desk_.keycode(key); }

  private:
    Desktop& desk_;
};

// A run of the game on a desktop, driven by `driver()`: the fixture of the
// scenarios every desktop shares.
class DrivenRun : public GameRun {
  public:
    using GameRun::GameRun;
    virtual Driver& driver() = 0;

    // Starts the game (the Linux one, or the Windows one under Wine).
    virtual void start(const std::vector<std::string>& environment = {}) = 0;
    // Starts the game with a record of the key events its windows get, and
    // waits until the introduction box shows (not until it has the keyboard:
    // keys may come at once).
    virtual std::unique_ptr<KeyRecord> startRecordingKeys() = 0;
    // Wine's first start on a display brings up its services: the game's
    // first window may take a while.
    virtual double firstWindowSeconds() const { return 10; }
    // The game started, the introduction closed with Enter: the start scene.
    void startPlaying();
    // Left at once, then `typing` (keys pressed, released or typed) in the
    // pause of the fifteenth error, which ends in the landing box. The game
    // is held still for every look, so that a look, however slow, sees the
    // pause while the game is in it, and the keys go in there.
    void typeInLastPause(const std::function<void()>& typing);
    void typeInLastPause(const std::vector<std::string>& keys) {
        typeInLastPause([&] { driver().type(keys); });
    }
    // The frames of the help replay after the landing (F2) and of the tree
    // after it, for each second the game may have been seeded with.
    struct Help {
        Frames replay;
        Frames after;
    };
    Help helpAfterLanding();
    // After the landing box the keys are the game's again, with nothing left
    // of the box's: F2 is a first key, the help replay, and the tree follows
    // it. Then the window is closed.
    void expectHelpAfterBox(const Help& help);
    // Waits until the window shows one of `frames` that `wanted` accepts,
    // running `besides` before each look; returns its index and the moments
    // (nowMs) just before and just after the look that saw it.
    struct Look {
        std::size_t frame;
        long long from;
        long long to;
    };
    Look waitForFrame(const Frames& frames, const std::string& what, double seconds,
                      const std::function<Seen(std::size_t)>& wanted = nullptr,
                      const std::function<void()>& besides = nullptr);
    // Waits until the window shows one of the frames `fill` adds, painted at
    // the window's size of the moment: where a window being placed changes
    // its size (Wine's fits its client area into its frame), they are
    // painted again at the new one.
    void waitForScreens(const std::string& what, double seconds,
                        const std::function<void(Frames&, Painter&)>& fill,
                        const std::function<void()>& besides = nullptr);
};

using Shared = Scenarios<DrivenRun>;
// The scenarios written once for every desktop they hold on (tests/desktop/scenarios.cpp,
// key_stress.cpp).
const Shared& sharedScenarios();
const Shared& stressScenarios();
const Shared& boxScenarios();
// Those of them that hold on one of `desktops`, for a program with the fixture `Test`.
template <class Test>
Scenarios<Test> sharedOn(const std::vector<std::string>& desktops) {
    Scenarios<Test> out;
    for (const Shared* shared : {&sharedScenarios(), &stressScenarios(), &boxScenarios()}) {
        for (const auto& [name, scenario] : *shared) {
            const std::string on = " " + scenario.on + " ";
            bool holds = false;
            for (const std::string& d : desktops)
                holds |= on.find(" " + d + " ") != std::string::npos;
            if (!holds) continue;
            const auto run = scenario.run;
            out[name] = {scenario.on, [run](Test& t) { run(t); }};
        }
    }
    return out;
}

}  // namespace harness
