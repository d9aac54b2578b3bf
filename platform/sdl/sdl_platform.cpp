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

#include "platform/sdl/keymap.h"
#include "scene/replace_file.h"

namespace scene {
namespace {

// Longer than the wait before a held key repeats, on any keyboard settings.
constexpr Uint32 kRepeatGap = 1000;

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

bool drivenBy(std::string_view driver) {
    const char* current = SDL_GetCurrentVideoDriver();
    return current != nullptr && driver == current;
}

}  // namespace

SdlPlatform::SdlPlatform(MainWindow& window, std::string_view programName,
                         std::function<void(int)> pausing)
    : window_(window),
      programName_(programName),
      pausing_(std::move(pausing)),
      connection_(eventDescriptor(window.window())),
      systemRepeats_(!drivenBy("wayland")) {}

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
        case SDL_KEYUP: {
            if (e.key.windowID != window_.id()) break;
            if (boxKeyHeld_ && e.key.keysym.scancode == boxKeyHeld_->scancode) {
                // The repeats and the release of the key that closed a box are
                // the box's. SDL lets go of every key when a window goes, so
                // the window system's repeats that follow may come as new
                // presses, and the release may never come: a press after a
                // pause longer than any repeat's is a new one.
                if (e.type == SDL_KEYUP) {
                    boxKeyHeld_.reset();
                    break;
                }
                if (e.key.timestamp - boxKeyHeld_->last <= kRepeatGap) {
                    boxKeyHeld_->last = e.key.timestamp;
                    break;
                }
                boxKeyHeld_.reset();
            }
            // Repeats of a held key are presses too; releases wait only for a box.
            const BoxKey key = boxKeyOf(e.key);
            queue_.push_back({{InputEvent::Type::Key, key.key}, key.kind, e.key.keysym.scancode});
            break;
        }
        case SDL_QUIT:  // SIGINT or SIGTERM: ends the game like the close button
            queue_.push_back({{InputEvent::Type::Close, 0}});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != window_.id()) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    queue_.push_back({{InputEvent::Type::Close, 0}});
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
    const int timeout = until ? sdlTimeout(*until - kPreciseStretch - now()) : -1;
    if (SDL_WaitEventTimeout(&e, timeout) == 1) handle(e);
    drain();
}

void SdlPlatform::dropLeadingReleases() {
    while (!queue_.empty() && queue_.front().input.type == InputEvent::Type::Key &&
           queue_.front().kind == BoxKey::Kind::Release) {
        queue_.pop_front();
    }
}

std::optional<InputEvent> SdlPlatform::poll() {
    window_.present();
    drain();
    dropLeadingReleases();
    if (queue_.empty()) return std::nullopt;
    const InputEvent event = queue_.front().input;
    queue_.pop_front();
    return event;
}

bool SdlPlatform::wait(std::optional<Time> deadline) {
    window_.present();
    dropLeadingReleases();
    while (queue_.empty()) {
        if (deadline && *deadline <= now()) break;
        sleepForEvents(deadline);
        dropLeadingReleases();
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
    // Every key the game has not handled yet goes to the box; close requests
    // wait for the game.
    drain();
    std::vector<WaitingKey> waiting;
    std::deque<Queued> closes;
    for (const Queued& q : queue_) {
        if (q.input.type == InputEvent::Type::Key) {
            waiting.push_back({{q.kind, q.input.key}, q.scancode});
        } else {
            closes.push_back(q);
        }
    }
    queue_ = std::move(closes);
    const std::optional<SDL_Scancode> held =
        runMessageBox(window_.fonts(), window_.window(), text, caption, style, *this, waiting);
    if (held && systemRepeats_) boxKeyHeld_ = HeldKey{*held, SDL_GetTicks()};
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

}  // namespace scene
