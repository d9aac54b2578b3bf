// SPDX-License-Identifier: MIT
#pragma once
// The window's picture as every platform keeps it: the renderer, the pixels
// of the client area, and a copy of the window model as it was last drawn.
// An update draws only what the handlers changed since then (the damage) and
// reports those rectangles, so a plane step costs a blit of about its own
// size. The SDL window hands the rectangles to its presenter, the web page to
// its canvas.
#include <vector>

#include "core/form.h"
#include "draw/asset_pictures.h"
#include "draw/pixel_buffer.h"
#include "draw/renderer.h"

namespace draw {

class View {
  public:
    // The pixels are `width` x `height`, black until show(). `form` must
    // outlive the view.
    View(const core::Form& form, int width, int height);

    // From now on the window model is drawn; draws it whole. Called once,
    // after the start-up handler (whose introduction box sits on black).
    void show();
    bool shown() const { return shown_; }

    // Draws what the handlers changed in the model since the last update and
    // returns the rectangles drawn, inside the pixels; none if nothing
    // changed. Called before the event loop takes its next event and by the
    // handlers' "repaint at once". Throws std::runtime_error if a caption
    // cannot be drawn.
    const std::vector<Rect>& update();

    // Draws `area` again as last drawn (black before show()). Called when the
    // window is exposed.
    void redraw(Rect area);

    // Gives the pixels a new size and draws them whole. Called when the
    // window's client area changes size.
    void resize(int width, int height);

    const PixelBuffer& pixels() const { return pixels_; }

  private:
    const core::Form& form_;
    AssetPictures pictures_;
    Renderer renderer_;
    core::Components drawn_;
    PixelBuffer pixels_;
    std::vector<Rect> rects_;
    bool shown_ = false;
};

}  // namespace draw
