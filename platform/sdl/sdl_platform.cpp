// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>

#ifndef _WIN32
#include <time.h>

#include <cerrno>
#endif
#ifdef WF_X11
#include <poll.h>

#include "platform/sdl/x11.h"
#endif
#ifdef WF_WAYLAND
#include "platform/sdl/wayland.h"
#endif

#include "platform/sdl/replace_file.h"

namespace platform::sdl {
namespace {

// Where SDL does the waiting (everywhere but X11) it counts in whole
// milliseconds and may wake a little late. On POSIX systems the last stretch
// before a timer's tick is slept precisely instead; on X11 we sleep on the
// connection ourselves, to the nanosecond, and SDL only reads what came.
// Windows sleeps no finer than SDL's wait (SDL asks for the 1-ms system
// timer): there SDL's wait goes all the way to the tick.
#ifdef _WIN32
constexpr Time kPreciseStretch{};
#else
constexpr Time kPreciseStretch = std::chrono::microseconds(1500);

void sleepUntil(Time deadline) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadline.count() / 1000000000);
    ts.tv_nsec = static_cast<long>(deadline.count() % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}
#endif

// SDL's timeout for `span`, in whole milliseconds, at least 1: rounded down
// where a precise sleep does the rest, up where SDL's wait must reach the end.
int sdlTimeout(Time span) {
    using std::chrono::milliseconds;
    const milliseconds ms = kPreciseStretch > Time{} ? std::chrono::floor<milliseconds>(span)
                                                     : std::chrono::ceil<milliseconds>(span);
    return static_cast<int>(std::clamp<long long>(ms.count(), 1, 1 << 30));
}

// The descriptor the event source sleeps on, or -1 to let SDL wait.
int eventDescriptor([[maybe_unused]] SDL_Window* window) {
#ifdef WF_X11
    return x11Connection(window);
#else
    return -1;
#endif
}

}  // namespace

SdlPlatform::SdlPlatform(MainWindow& window, std::string_view programName,
                         std::function<void(int)> pausing)
    : window_(window),
      programName_(programName),
      pausing_(std::move(pausing)),
      connection_(eventDescriptor(window.window())) {}

Time SdlPlatform::now() {
    // CLOCK_MONOTONIC on Linux, the performance counter on Windows.
    return std::chrono::duration_cast<Time>(std::chrono::steady_clock::now().time_since_epoch());
}

std::int64_t SdlPlatform::calendarSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

void SdlPlatform::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_SYSWMEVENT:
            // Every key of ours, also one typed into a box that has just gone
            // after the key that closed it. Releases wait only for a box.
            for (const KeyEvent& key : keys_.read(e)) queue_.push_back({false, key});
            break;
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
#ifdef WF_WAYLAND
    pushHeldKeyRepeats();
#endif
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
#ifdef WF_X11
    if (connection_ >= 0) {
        pollfd fd{connection_, POLLIN, 0};
        timespec left{};
        if (until) {
            const Time span = std::max(*until - now(), Time{});
            left.tv_sec = static_cast<time_t>(span.count() / 1000000000);
            left.tv_nsec = static_cast<long>(span.count() % 1000000000);
        }
        // Woken by the X server, by the time, or by a signal (SDL turns SIGTERM into a quit).
        if (ppoll(&fd, 1, until ? &left : nullptr, nullptr) != 0) drain();
        return;
    }
#endif
#ifndef _WIN32
    if (until && *until - now() <= kPreciseStretch) {
        sleepUntil(*until);
        return;
    }
#endif
    // SDL waits, in whole milliseconds: where a precise sleep follows, until
    // a little before the end.
    SDL_Event e;
    int timeout = until ? sdlTimeout(*until - kPreciseStretch - now()) : -1;
#ifdef WF_WAYLAND
    timeout = heldKeyTimeout(timeout);  // wakes for a held key's repeat
#endif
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

void SdlPlatform::pause(int milliseconds) {
    if (pausing_) pausing_(milliseconds);
    // Nothing of the game runs meanwhile, but the window is still redrawn
    // and answers the window manager; keys wait in the queue.
    const Time end = now() + std::chrono::milliseconds(milliseconds);
    while (now() < end) sleepForEvents(end);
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
