// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#include "platform/sdl/precise_sleep.h"
#include "platform/sdl/replace_file.h"
#include "platform/sdl/window_system.h"

namespace platform::sdl {

using core::Component;
using core::InputEvent;
using core::KeyEvent;
using core::KeyRouter;
using core::Time;
using draw::BoxStyle;

namespace {

// Where SDL does the waiting (everywhere but X11) it counts in whole
// milliseconds and may wake a little late. Where the system can, the last
// stretch before a timer's tick is slept precisely instead
// (precise_sleep.h); on X11 we sleep on the connection ourselves, to the
// nanosecond, and SDL only reads what came.

// SDL's timeout for `span`, in whole milliseconds, at least 1: rounded down
// where a precise sleep does the rest, up where SDL's wait must reach the end.
int sdlTimeout(Time span) {
    using std::chrono::milliseconds;
    const milliseconds ms = preciseStretch() > Time{} ? std::chrono::floor<milliseconds>(span)
                                                      : std::chrono::ceil<milliseconds>(span);
    return static_cast<int>(std::clamp<long long>(ms.count(), 1, 1 << 30));
}

}  // namespace

SdlPlatform::SdlPlatform(MainWindow& window, std::string_view programName,
                         std::function<void(int)> pausing)
    : window_(window),
      programName_(programName),
      pausing_(std::move(pausing)),
      connection_(windowSystem().connection(window.window())) {}

Time SdlPlatform::now() {
    // CLOCK_MONOTONIC on Linux, the performance counter on Windows.
    return std::chrono::duration_cast<Time>(std::chrono::steady_clock::now().time_since_epoch());
}

std::int64_t SdlPlatform::calendarSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

void SdlPlatform::handle(const SDL_Event& e) {
    if (keys_.reads(e)) {
        // Every key of ours, also one typed into a box that has just gone
        // after the key that closed it. Releases wait only for a box.
        for (const KeyEvent& key : keys_.read(e)) queue_.push_back({false, key});
        return;
    }
    switch (e.type) {
        case SDL_QUIT:  // SIGINT or SIGTERM: ends the game like the close button
            queue_.push_back({true, {}});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != window_.id()) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    queue_.push_back({true, {}});
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    window_.redrawAll();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void SdlPlatform::drain() {
    SDL_PumpEvents();
    windowSystem().pumped();
    drainedAt_ = window_.updates();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) handle(e);
}

void SdlPlatform::sleepForEvents(std::optional<Time> until) {
    // Drawing waits for the window system's replies, and SDL may read its
    // events meanwhile (Xlib does): SDL must take those before we sleep.
    if (drainedAt_ != window_.updates()) {
        drain();
        return;
    }
    if (connection_ >= 0) {
        // Woken by the window system, by the time, or by a signal (SDL
        // turns SIGTERM into a quit).
        const std::optional<Time> span =
            until ? std::optional<Time>(std::max(*until - now(), Time{})) : std::nullopt;
        if (sleepOn(connection_, span)) drain();
        return;
    }
    if (until && preciseStretch() > Time{} && *until - now() <= preciseStretch()) {
        sleepUntil(*until);
        return;
    }
    // SDL waits, in whole milliseconds: where a precise sleep follows, until
    // a little before the end.
    SDL_Event e;
    int timeout = until ? sdlTimeout(*until - preciseStretch() - now()) : -1;
    timeout = windowSystem().waitTimeout(timeout);  // wakes for events of our own
    if (SDL_WaitEventTimeout(&e, timeout) == 1) handle(e);
    drain();
}

std::optional<InputEvent> SdlPlatform::nextForGame() {
    while (!queue_.empty()) {
        const Queued q = queue_.front();
        if (q.close) return InputEvent{InputEvent::Type::Close, 0};
        if (router_.route(q.key) == KeyRouter::Route::Game) {
            return InputEvent{InputEvent::Type::Key, q.key.key};
        }
        queue_.pop_front();
    }
    return std::nullopt;
}

std::optional<InputEvent> SdlPlatform::poll() {
    window_.present();
    drain();
    const std::optional<InputEvent> event = nextForGame();
    if (event) queue_.pop_front();
    return event;
}

bool SdlPlatform::wait(std::optional<Time> deadline) {
    window_.present();
    while (!nextForGame()) {
        if (deadline && *deadline <= now()) break;
        sleepForEvents(deadline);
    }
    return true;
}

void SdlPlatform::repaintPicture(const Component&) {
    window_.present();
}

void SdlPlatform::repaintWindow() {
    window_.present();
}

void SdlPlatform::pauseBegan(int milliseconds) {
    if (pausing_) pausing_(milliseconds);
}

void SdlPlatform::idle(Time until) {
    // Nothing of the game runs meanwhile, but the window is still redrawn
    // and answers the window manager; keys wait in the queue.
    while (now() < until) sleepForEvents(until);
}

void SdlPlatform::openBox(std::string_view text, std::string_view caption, BoxStyle style) {
    // A modal box's loop paints the windows behind it: what the handler has
    // changed so far shows while the box is open (the landing hides the approach).
    window_.present();
    // The keys the game has not handled yet go to the box, up to the one
    // that closes it; close requests and the keys after it wait for the game.
    drain();
    const KeyRouter::OpenBox box(router_);
    for (auto q = queue_.begin(); q != queue_.end() && router_.boxOpen();) {
        if (q->close) {
            ++q;
            continue;
        }
        router_.route(q->key);
        q = queue_.erase(q);
    }
    runMessageBox(window_.window(), text, caption, style, *this, keys_, router_);
    drainedAt_ = kStale;  // the box's windows came and went
}

void SdlPlatform::messageBox(std::string_view text, std::string_view caption) {
    openBox(text, caption, BoxStyle{});
}

void SdlPlatform::writeFile(std::string_view name, std::string_view bytes) {
    replaceFile(std::string(name), bytes);
}

void SdlPlatform::showErrorText(std::string_view text) {
    openBox(text, programName_, BoxStyle{true});
}

}  // namespace platform::sdl
