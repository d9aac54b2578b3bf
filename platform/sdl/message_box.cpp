// SPDX-License-Identifier: MIT
#include "platform/sdl/message_box.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/cp1252.h"
#include "draw/pixel_buffer.h"
#include "draw/sharp_scale.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/sdl_error.h"
#include "platform/sdl/show_deadline.h"
#include "platform/sdl/window_system.h"

namespace platform::sdl {

using core::cp1252ToUtf8;
using core::KeyEvent;
using core::KeyRouter;
using draw::BoxFace;
using draw::BoxStyle;
using draw::PixelBuffer;
using draw::Rect;
namespace vk = core::vk;

namespace {

class Box {
  public:
    Box(SDL_Window* owner, std::string_view text, std::string_view caption, BoxStyle style) {
        const std::string title = cp1252ToUtf8(caption);
        // A box before the game window is part of the start-up, where a
        // window system that never answers must not leave a game nobody
        // sees. A later box waits as long as the window system needs: on a
        // loaded machine it may be slow, and the game goes on once it shows.
        const bool startingUp =
            owner == nullptr || (SDL_GetWindowFlags(owner) & SDL_WINDOW_SHOWN) == 0;
        std::optional<ShowDeadline> deadline;
        if (startingUp) deadline.emplace("open a message box");
        // Made hidden first: the desktop's scale is asked of a window, and
        // the face's width depends on it.
        window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, 1, 1,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI));
        if (window_ == nullptr) throw SdlError(sdl_texts::kCannotOpenBox);
        pointScale_ = pointScale(window());
        face_.emplace(text, style, maxTextWidth(owner, style, pointScale_));
        width_ = face_->width();
        height_ = face_->height();
        button_ = face_->button();
        const int wide = draw::devicePixelsFor(width_, pointScale_);
        const int high = draw::devicePixelsFor(height_, pointScale_);
        SDL_SetWindowSize(window(), wide, high);
        SDL_SetWindowPosition(window(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        if (!startingUp) {
            int ox = 0, oy = 0, ow = 0, oh = 0;
            SDL_GetWindowPosition(owner, &ox, &oy);
            SDL_GetWindowSize(owner, &ow, &oh);
            SDL_SetWindowPosition(window(), ox + (ow - wide) / 2, oy + (oh - high) / 2);
            SDL_SetWindowModalFor(window(), owner);
        }
        windowSystem().markAsDialog(window(), startingUp ? nullptr : owner);
        buffer_ = PixelBuffer(width_, height_);
        presenter_.emplace(window(), pointScale_);
        presenter_->prepare();
        if (startingUp) {
            deadline.reset();
            deadline.emplace("show a message box");
        }
        SDL_ShowWindow(window());
        deadline.reset();
        SDL_RaiseWindow(window());
        // Drawn at once: a compositor shows a window only once it has a
        // picture; a box that cannot be drawn must not wait for a player
        // who cannot see it.
        show();
    }
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    Uint32 id() const { return SDL_GetWindowID(window()); }

    // Handles one of the box's own events but keys; returns true when the box closes.
    bool handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                pressed_ = e.button.button == SDL_BUTTON_LEFT && onButton(e.button);
                show();
                return false;
            case SDL_MOUSEBUTTONUP: {
                const bool click = pressed_ && onButton(e.button);
                pressed_ = false;
                show();
                return click;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        return true;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (!focused_) {
                            focused_ = true;
                            SDL_SetWindowInputFocus(window());
                        }
                        show();
                        return false;
                    default:
                        return false;
                }
            default:
                return false;
        }
    }

    // The OK button looks pressed while Space is held on it.
    void pressButton(bool down) {
        if (down == pressed_) return;
        pressed_ = down;
        show();
    }

  private:
    // The text may take six tenths of the screen's width, and no less than
    // 200 pixels (game pixels, of `pointScale` points each).
    static int maxTextWidth(SDL_Window* owner, BoxStyle style, double pointScale) {
        SDL_Rect screen{0, 0, 1024, 768};
        const int display = owner ? SDL_GetWindowDisplayIndex(owner) : 0;
        SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &screen);
        const int wide = static_cast<int>(screen.w / pointScale);
        return std::max(200, BoxFace::textWidthWithin(wide * 6 / 10, style));
    }

    // Whether the mouse is on the OK button; SDL counts in points.
    bool onButton(const SDL_MouseButtonEvent& e) const {
        return button_.contains(static_cast<int>(e.x / pointScale_),
                                static_cast<int>(e.y / pointScale_));
    }

    SDL_Window* window() const { return window_.get(); }

    void paint() { face_->paint(buffer_, 0, 0, pressed_); }

    // The box's whole picture, at the window's scale.
    void show() {
        paint();
        presenter_->area();
        presenter_->present(buffer_, {buffer_.bounds()});
    }

    // The box goes while the game goes on: hidden, taken off a Wayland
    // desktop for good, then destroyed.
    struct WindowDeleter {
        void operator()(SDL_Window* w) const {
            SDL_HideWindow(w);
            windowSystem().destroying(w);
            SDL_DestroyWindow(w);
        }
    };

    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    double pointScale_ = 1.0;  // the window's points per game pixel
    std::optional<BoxFace> face_;
    int width_ = 0;
    int height_ = 0;
    Rect button_;
    std::optional<Presenter> presenter_;  // goes before the window
    PixelBuffer buffer_;
    bool pressed_ = false;
    bool focused_ = false;
};

// The next event, events of the window system's own included (the repeats
// of a key held into a Wayland window); false if SDL fails to wait.
bool waitEvent(SDL_Event& e) {
    const WindowSystem& system = windowSystem();
    for (;;) {
        SDL_PumpEvents();
        system.pumped();
        const int timeout = system.waitTimeout(-1);
        if (SDL_WaitEventTimeout(&e, timeout) == 1) return true;
        if (timeout < 0) return false;
    }
}

Uint32 windowOf(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.windowID;
        case SDL_WINDOWEVENT:
            return e.window.windowID;
        default:
            return 0;
    }
}

}  // namespace

void runMessageBox(SDL_Window* owner, std::string_view text, std::string_view caption,
                   BoxStyle style, BoxBystander& bystander, KeyReader& keys, KeyRouter& router) {
    if (router.boxOpen()) {
        Box box(owner, text, caption, style);
        SDL_Event e;
        while (router.boxOpen() && waitEvent(e)) {
            // SIGINT or SIGTERM: the box goes, and the game ends after the handler.
            if (e.type == SDL_QUIT) {
                router.boxClosed();
                bystander.onOtherEvent(e);
                break;
            }
            // Keys typed while the box is open belong to the box, wherever the
            // pointer is; those after the one that closes it wait for the game.
            if (keys.reads(e)) {
                for (const KeyEvent& key : keys.read(e)) {
                    if (!router.boxOpen()) {
                        bystander.onKeyAfterBox(key);
                        continue;
                    }
                    if (router.route(key) == KeyRouter::Route::Box && key.key == vk::Space) {
                        box.pressButton(key.down());
                    }
                }
                continue;
            }
            if (windowOf(e) == box.id()) {
                if (box.handle(e)) router.boxClosed();
                continue;
            }
            bystander.onOtherEvent(e);
        }
    }
    // The keyboard goes back to the window the box was over; without a window
    // manager nobody else would give it back.
    if (owner != nullptr && (SDL_GetWindowFlags(owner) & SDL_WINDOW_SHOWN)) {
        SDL_SetWindowInputFocus(owner);
    }
}

}  // namespace platform::sdl
