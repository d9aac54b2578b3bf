// SPDX-License-Identifier: MIT
#pragma once
// The web page's canvas as pixels: the window's client area as the renderer
// draws it, and over it the open message box, if any, in the middle of the
// canvas with a title bar and a frame, as a modal window of the desktop looks.
// The client area is the window's view (draw/view.h). The web platform puts the rectangles it
// reports on the canvas; the native tests draw the same frames to compare them with the browser's.
// Free of the browser.
#include <optional>
#include <string_view>
#include <vector>

#include "core/form.h"
#include "draw/message_box_face.h"
#include "draw/pixel_buffer.h"
#include "draw/view.h"

namespace platform::web {

class CanvasWindow {
  public:
    // The canvas is the client area, Form::kClientWidth x Form::kClientHeight,
    // black until show(). `form` must outlive the window.
    explicit CanvasWindow(const core::Form& form);

    // From now on the window model is drawn. Called once, after the start-up
    // handler (whose introduction box sits on the black canvas).
    void show();

    // Draws what the handlers changed in the model since the last update.
    // Called before the event loop takes its next event and by the handlers'
    // "repaint at once". Throws std::runtime_error if a caption cannot be drawn.
    void update();

    // Opens a message box over the canvas; texts in Windows-1252. Called with
    // no box open. Throws std::runtime_error if the text cannot be drawn.
    void openBox(std::string_view text, std::string_view caption, draw::BoxStyle style);
    // Takes the box away and shows what lies beneath again.
    void closeBox();
    bool boxOpen() const { return box_.has_value(); }
    // The open box's rectangle on the canvas.
    draw::Rect boxRect() const { return box_ ? box_->rect : draw::Rect{}; }
    // The open box's OK button on the canvas; empty with no box open.
    draw::Rect okButton() const;

    // What a pointer at (x, y) on the canvas is over.
    enum class Hit { Nothing, Ok, Close };
    Hit hit(int x, int y) const;
    // Draws the open box's OK button pushed in or not.
    void pushButton(bool pushed);

    const draw::PixelBuffer& pixels() const { return pixels_; }
    // The rectangles whose pixels changed since the last call, inside the canvas.
    std::vector<draw::Rect> takeChanged();

    // The window model the canvas shows.
    const core::Form& form() const { return form_; }

  private:
    struct Box {
        draw::BoxFace face;
        std::string caption;       // Windows-1252
        draw::Rect rect;           // on the canvas, frame included
        draw::PixelBuffer pixels;  // the framed box as drawn
        bool pushed = false;
    };

    void paintBox();
    // Puts the view's pixels in `area`, and the box over them, on the canvas.
    void compose(draw::Rect area);

    const core::Form& form_;
    draw::View view_;
    draw::PixelBuffer pixels_;  // the canvas: the view with the box over it
    std::vector<draw::Rect> changed_;
    std::optional<Box> box_;
};

}  // namespace platform::web
