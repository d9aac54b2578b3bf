// SPDX-License-Identifier: MIT
#include "platform/sdl/main_window.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "assets/pictures.h"
#include "core/cp1252.h"
#include "core/texts.h"
#include "platform/sdl/sdl_error.h"
#include "platform/sdl/show_deadline.h"
#include "platform/sdl/window_system.h"

namespace platform::sdl {

using core::cp1252ToUtf8;
using core::Form;
using core::Time;
using draw::PixelBuffer;
using draw::Rect;
namespace texts = core::texts;

namespace {

// An SDL surface over pixels in 0x00RRGGBB, without copying them.
SDL_Surface* surfaceOver(const std::uint32_t* pixels, int width, int height) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width, height, 32,
                                              width * 4, SDL_PIXELFORMAT_RGB888);
}

Time monotonicNow() {
    return std::chrono::duration_cast<Time>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

MainWindow::MainWindow(const Form& form, PresentObserver observer)
    : observer_(std::move(observer)), view_(form, Form::kClientWidth, Form::kClientHeight) {
    const std::string caption = cp1252ToUtf8(texts::kWindowCaption);
    {
        const ShowDeadline deadline("create the window");
        // High density allowed: on a scaled screen the window gets device
        // pixels of its own, and the presenter draws every pixel as a square.
        window_ = SDL_CreateWindow(
            caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Form::kWidth,
            Form::kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    }
    if (window_ == nullptr) throw SdlError(sdl_texts::kCannotCreateWindow);
    id_ = SDL_GetWindowID(window_);
    {
        // It may ask the window system, which may not answer.
        const ShowDeadline deadline("create the window");
        windowSystem().windowMade(window_);
    }
    // On a desktop scaled by a fraction, or where SDL does not count the
    // scale (X11), the window's sizes grow by it; it is still hidden.
    pointScale_ = pointScale(window_);
    if (pointScale_ != 1.0) {
        SDL_SetWindowSize(window_, points(Form::kWidth), points(Form::kHeight));
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_SetWindowMinimumSize(window_, points(Form::kClientWidth), points(Form::kClientHeight));
    // The icon's pixels carry no alpha: SDL makes every pixel opaque.
    const assets::Image& icon = assets::icon();
    if (SDL_Surface* s = surfaceOver(icon.pixels.data(), icon.width, icon.height)) {
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }
    presenter_.emplace(window_, pointScale_);
    try {
        const ShowDeadline deadline("create the window");
        presenter_->prepare();
    } catch (...) {
        presenter_.reset();
        SDL_DestroyWindow(window_);
        throw;
    }
}

MainWindow::~MainWindow() {
    presenter_.reset();
    if (window_ == nullptr) return;
    // After an error the error box follows the window: it is taken off a
    // Wayland desktop for good before it is destroyed, as a message box is.
    SDL_HideWindow(window_);
    windowSystem().destroying(window_);
    SDL_DestroyWindow(window_);
}

void MainWindow::show() {
    {
        const ShowDeadline deadline("show the window");
        SDL_ShowWindow(window_);
    }
    // The frame is known once the window is mapped. The outer size is 622 x 541
    // with it; without a window manager there is none and the client gets it all.
    // An X11 window manager tells the frame's size in a property of the window,
    // which SDL reads when it takes in the window system's events; the events
    // it takes stay in its queue, in order, for the game.
    SDL_PumpEvents();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
        (top | left | bottom | right) != 0) {
        const int w = std::max(points(Form::kClientWidth), points(Form::kWidth) - left - right);
        const int h = std::max(points(Form::kClientHeight), points(Form::kHeight) - top - bottom);
        SDL_SetWindowSize(window_, w, h);
        // The whole window, frame and all, is centred on the screen, as the
        // game's window always was; SDL would centre the client area, which
        // puts a window whose title bar is taller than its lower edge too high.
        // The title bar stays on the screen.
        SDL_Rect screen;
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display >= 0 && SDL_GetDisplayBounds(display, &screen) == 0) {
            const int x = screen.x + (screen.w - (left + w + right)) / 2 + left;
            const int y = screen.y + (screen.h - (top + h + bottom)) / 2 + top;
            SDL_SetWindowPosition(window_, std::max(x, screen.x + left),
                                  std::max(y, screen.y + top));
        } else {
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    // The player types into the game at once, with or without a window manager.
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
    shown_ = true;
    view_.show();
    // Drawn at once: a compositor shows a window only once it has a picture,
    // and the first one is due now.
    redrawAll();
}

int MainWindow::points(int gamePixels) const {
    return draw::devicePixelsFor(gamePixels, pointScale_);
}

bool MainWindow::fitBuffer() {
    const Rect area = presenter_->area();
    const PixelBuffer& pixels = view_.pixels();
    if (area.w == pixels.width && area.h == pixels.height) return false;
    view_.resize(area.w, area.h);
    return true;
}

void MainWindow::redrawAll() {
    if (!shown_) return;
    const Rect all = view_.pixels().bounds();
    if (!fitBuffer()) view_.redraw(all);
    draw({view_.pixels().bounds()});
}

void MainWindow::present() {
    if (!shown_) return;
    const Time start = observer_ ? monotonicNow() : Time{};
    // Resized before the window system told us: the view was drawn whole.
    const bool resized = fitBuffer();
    const std::vector<Rect>& rects = view_.update();
    if (rects.empty() && !resized) return;
    const std::vector<Rect> all{view_.pixels().bounds()};
    draw(resized ? all : rects);
    if (observer_) observer_(monotonicNow() - start, static_cast<int>(resized ? 1 : rects.size()));
}

void MainWindow::draw(const std::vector<Rect>& rects) {
    if (rects.empty()) return;
    ++updates_;
    presenter_->present(view_.pixels(), rects);
}

}  // namespace platform::sdl
