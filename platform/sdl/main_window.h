// SPDX-License-Identifier: MIT
#pragma once
// The game's window on the screen: the SDL window and the view of the window
// model (draw/view.h). Presenting hands only the rectangles the view drew
// again to the presenter.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/form.h"
#include "core/ports.h"
#include "draw/pixel_buffer.h"
#include "draw/view.h"
#include "platform/sdl/presenter.h"

namespace platform::sdl {

class MainWindow {
  public:
    // Told the cost of each present() that put something on the screen.
    using PresentObserver = std::function<void(core::Time took, int rects)>;

    // Creates the window hidden, centred, resizable, with the game's caption
    // and icon. Throws SdlError.
    explicit MainWindow(const core::Form& form, PresentObserver observer = {});
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Shows the window with the model as it is now, at an outer size of
    // 622 x 541 where the window manager reports its frame. Called once, after
    // the start-up handler. Throws SdlError when it cannot be drawn.
    void show();

    // Puts the model's changes since the last present on the screen. Called
    // before the event loop takes its next event (a handler has returned) and
    // by the handlers' "repaint at once". Throws SdlError.
    void present();

    // Draws the whole client area again as last presented. Called when the
    // window was shown, exposed, resized or restored, also during a pause.
    void redrawAll();

    // How many times the window has sent pixels to the screen so far. Each
    // time, waiting for the window system may read its events ahead.
    std::uint64_t updates() const { return updates_; }

    SDL_Window* window() const { return window_; }
    Uint32 id() const { return id_; }

  private:
    // Sizes the view to the window; true when it had to change (it was drawn
    // whole then).
    bool fitBuffer();
    // The window's points for `gamePixels`.
    int points(int gamePixels) const;
    void draw(const std::vector<draw::Rect>& rects);

    PresentObserver observer_;
    SDL_Window* window_ = nullptr;
    Uint32 id_ = 0;
    draw::View view_;
    double pointScale_ = 1.0;  // the window's points per game pixel
    std::optional<Presenter> presenter_;
    std::uint64_t updates_ = 0;
    bool shown_ = false;
};

}  // namespace platform::sdl
