// SPDX-License-Identifier: MIT
#pragma once
// The real world of the game: SDL events on the real clock feed the event
// loop, and the game's effects (repaint at once, message box) act on the
// real window. Key presses and close requests wait in our own queue, in the
// order they came, whenever the game cannot take them (while the loop idles
// through a pause); meanwhile SDL's events are still pumped, so the window is
// redrawn when exposed and answers the window manager. Each key event goes to
// the game or to an open message box as the key router says
// (core/key_router.h): a box takes the waiting keys up to the one that
// closes it, and the game the rest.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "core/event_loop.h"
#include "core/ports.h"
#include "platform/sdl/key_reader.h"
#include "platform/sdl/main_window.h"
#include "platform/sdl/message_box.h"

namespace platform::sdl {

class SdlPlatform final : public core::Platform,
                          public core::EventSource,
                          public core::ErrorBox,
                          private BoxBystander {
  public:
    // `programName` is the error box's caption; `pausing`, if set, is told
    // when each pause begins.
    SdlPlatform(MainWindow& window, std::string_view programName,
                std::function<void(int)> pausing = {});

    // Platform
    void repaintPicture(const core::Component& picture) override;
    void repaintWindow() override;
    void messageBox(std::string_view text, std::string_view caption) override;
    std::int64_t calendarSeconds() override;
    // The file goes to the working directory through replaceFile().
    void writeFile(std::string_view name, std::string_view bytes) override;

    // EventSource: the monotonic clock; what the last handler changed goes on
    // the screen before the next event is taken.
    core::Time now() override;
    std::optional<core::InputEvent> poll() override;
    bool wait(std::optional<core::Time> deadline) override;
    void idle(core::Time until) override;
    void pauseBegan(int milliseconds) override;

    // ErrorBox: an error icon, the program's name.
    void showErrorText(std::string_view text) override;

  private:
    // While a message box is open: the main window's events but its keys.
    void onOtherEvent(const SDL_Event& event) override { handle(event); }
    void onKeyAfterBox(const core::KeyEvent& key) override { queue_.push_back({false, key}); }
    // Takes one SDL event: queues keys and close requests, redraws on exposure.
    void handle(const SDL_Event& event);
    // A message box, given the keys that wait for the game.
    void openBox(std::string_view text, std::string_view caption, draw::BoxStyle style);
    // The oldest queued input for the game, if any: keys are routed on the
    // way out, so releases (nobody's without a box) are dropped.
    std::optional<core::InputEvent> nextForGame();
    // Has SDL read the window system's events and hands us every one.
    void drain();
    // Sleeps until the window system has something for us or `until` has
    // come (no limit if none), then drains. Returns at once if SDL may hold
    // events read ahead since the last drain.
    void sleepForEvents(std::optional<core::Time> until);

    MainWindow& window_;
    std::string programName_;
    std::function<void(int)> pausing_;
    int connection_ = -1;               // the window system's, slept on; -1: SDL waits
    std::uint64_t drainedAt_ = kStale;  // the window's updates() at the last drain
    struct Queued {
        bool close = false;  // a close request, else a key
        core::KeyEvent key;
    };
    std::deque<Queued> queue_;
    KeyReader keys_;
    core::KeyRouter router_;

    static constexpr std::uint64_t kStale = ~std::uint64_t{0};
};

}  // namespace platform::sdl
