// SPDX-License-Identifier: MIT
#pragma once
// The one harness for tests that drive the real game on an X server (Xvfb,
// with or without a window manager; Wine's windows are X windows too): the
// game's process, its windows found by caption, looks at the screen into the
// renderer's own pixel buffer, keys through XTEST as a keyboard sends them
// (the server makes the repeats of a held key), the pointer, and waits with
// deadlines that say what they awaited and what they saw last.
//
// Every failure throws harness::Failure with the message the test prints.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "draw/pixel_buffer.h"

namespace harness {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a look saw when it did not see what it looked for; nothing when it did.
using Seen = std::optional<std::string>;
inline Seen fine() {
    return std::nullopt;
}

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// Milliseconds on the steady clock since the harness started; for the
// moments at which looks were taken.
long long nowMs();

// A program under test (`command`: the program and its arguments), started in
// its own working directory with its output in a file. Killed when the object
// goes, if it still runs.
class Process {
  public:
    Process(const std::vector<std::string>& command, const std::string& workingDirectory,
            const std::string& outputFile, const std::vector<std::string>& environment = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool running();
    // Waits up to `seconds` for the end and returns the exit code; a death
    // by a signal is a failure.
    int waitForExit(double seconds);
    std::string output() const;
    // "it runs", "it ended with exit code N" or "it died of signal N".
    std::string state();
    pid_t pid() const { return pid_; }
    // Holds the program still (SIGSTOP, returning once every thread has
    // stopped) and lets it go on (SIGCONT). Its clock goes on meanwhile: a
    // wait of the game's ends while it is held, and it finds that out when
    // it goes on. Keys typed meanwhile wait in its connection to the display.
    void hold();
    void goOn();
    // The bytes waiting unread in the program's sockets (its connection to
    // the display among them).
    std::size_t unreadBytes() const;

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string outputFile_;
};

// Runs `look` until it sees what it looks for, again every `pollMs`. Throws
// "waited S s for WHAT; last seen: ..." when `seconds` pass, or "the game
// ended while waiting for WHAT" when `game` (if given) ends first.
void waitFor(std::string_view what, double seconds, const std::function<Seen()>& look,
             Process* game = nullptr, int pollMs = 20);

// Proves for a bounded time that something does not happen: `look` must see
// what it looks for every time (every 50 ms) until `seconds` have passed.
void holdFor(std::string_view what, double seconds, const std::function<Seen()>& look);

// The key events a window system delivered to the game's windows, in order,
// as its own record tells them: presses (repeats included) and releases, each
// by the key's X keycode (on Wayland, the evdev code plus 8, as X numbers it).
class KeyRecord {
  public:
    struct Key {
        bool down = false;
        unsigned keycode = 0;
        bool operator==(const Key&) const = default;
    };
    virtual ~KeyRecord() = default;
    // Every key event delivered so far.
    virtual const std::vector<Key>& keys() = 0;
};

// The key events the X server hands to the program that owns a window, in
// order, from now on: to all its windows (those it makes later included),
// repeats as it gets them, as the server's record of what it delivered
// (the RECORD extension) tells them. The game's own view of the keyboard,
// with nothing lost to a window that came or went while the keys were typed.
class DeliveredKeys : public KeyRecord {
  public:
    explicit DeliveredKeys(Window ownedWindow);
    ~DeliveredKeys();
    DeliveredKeys(const DeliveredKeys&) = delete;
    DeliveredKeys& operator=(const DeliveredKeys&) = delete;
    // Every key event delivered so far, the server's latest included.
    const std::vector<Key>& keys() override;

  private:
    ::Display* control_ = nullptr;
    ::Display* data_ = nullptr;
    unsigned long context_ = 0;
    std::vector<Key> keys_;
};

class Desktop {
  public:
    // Connects to $DISPLAY; needs the XTEST extension.
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    ::Display* display() const { return display_; }
    draw::Rect screen() const;

    // Whether a window manager runs (it owns the WM_S0 selection).
    bool managed() const;

    // The viewable client window named exactly `caption` (UTF-8), if any.
    std::optional<Window> find(std::string_view caption);
    // The names of the viewable windows that have one, topmost first.
    std::vector<std::string> shown();
    Window waitForWindow(std::string_view caption, double seconds = 10, Process* game = nullptr);
    void waitForGone(std::string_view caption, double seconds = 10, Process* game = nullptr);

    // The client area in root coordinates.
    draw::Rect client(Window window);
    // The window with its window manager's frame, in root coordinates (the
    // client area where there is none).
    draw::Rect frame(Window window);
    // The frame's widths from _NET_FRAME_EXTENTS: left, right, top, bottom.
    std::optional<std::array<long, 4>> frameExtents(Window window);

    // What the screen shows in `area` (root coordinates), windows on top included.
    draw::PixelBuffer look(draw::Rect area);
    draw::PixelBuffer lookAt(Window window) { return look(client(window)); }

    // Keys as a keyboard sends them, through XTEST; `key` is a keysym name
    // ("Return", "space", "Left", "F2", "x", "7").
    void press(std::string_view key);
    void release(std::string_view key);
    void tap(std::string_view key);
    void type(const std::vector<std::string>& keys);
    // The key that types `key` (a keysym name).
    KeyCode keycode(std::string_view key);
    // How many key events (presses and releases) went out so far.
    std::size_t keyEvents() const { return keyEvents_; }

    // The pointer: moved to, and clicked with the left button at, root (x, y).
    void movePointer(int x, int y);
    void click(int x, int y);
    // The pointer on the middle of the window's client area, as a player's.
    void pointerOver(Window window);

    // Asks the window to close as a window manager's close button does.
    void requestClose(Window window);
    // The window that has the keyboard: the client window that holds the
    // input focus or one of its ancestors' clients; 0 if none.
    Window focus();
    // Whether no window holds the focus and the keyboard goes to the window
    // under the pointer (the X server's first setting, kept where no window
    // manager sets the focus), and the named window under the pointer (0 if none).
    bool keyboardFollowsPointer();
    Window namedUnderPointer();
    // Minimises and restores the window (with a window manager), or hides
    // and shows it (without one), and gives it the keyboard again.
    void hideAndShow(Window window);
    void resize(Window window, int width, int height);
    // The screen's resources as a desktop sets them (xrdb): "Xft.dpi:\t144\n".
    void setResources(const std::string& resources);

    // Properties the window manager reads.
    std::vector<std::string> atoms(Window window, std::string_view property);
    std::vector<long> cardinals(Window window, std::string_view property);
    std::optional<Window> transientFor(Window window);
    // WM_CLASS: the instance name and the class name, empty if not set.
    std::array<std::string, 2> windowClass(Window window);
    // WM_NORMAL_HINTS: min and max size, if given (0 when not).
    std::array<int, 4> sizeHints(Window window);

    // Where the keyboard was just after the last press() or tap().
    const std::string& lastPress() const { return lastPress_; }

  private:
    // The X input focus as the server has it (None, PointerRoot or a window).
    Window inputFocus();
    Atom atom(std::string_view name);
    std::string nameOf(Window window);
    // The first viewable window below `parent` (topmost first) that `wanted` takes.
    void findIn(Window parent, const std::function<bool(const std::string&)>& wanted,
                std::optional<Window>& found);
    bool viewable(Window window);
    // The window that has the keyboard now, for messages.
    std::string keyboardOwner();
    // `top` and its descendants under the pointer, the deepest last.
    std::vector<Window> underPointer(Window top);
    void sync();

    ::Display* display_ = nullptr;
    std::map<Window, std::string> names_;  // of the windows found, for messages
    // Where the keyboard was just after the last press() or tap(), for
    // messages: "Return pressed with the keyboard on 'Anflug'".
    std::string lastPress_;
    std::size_t keyEvents_ = 0;
};

}  // namespace harness
