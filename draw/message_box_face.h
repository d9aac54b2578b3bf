// SPDX-License-Identifier: MIT
#pragma once
// The inside of a message box, drawn into pixels: the word-wrapped text, an
// optional error icon and the OK button on the box's face colour. The SDL
// window shows it in a window of its own, whose frame and caption the window
// manager draws; the web page draws it, with a title bar, inside its canvas.
#include <string_view>

#include "assets/glyphs.h"
#include "draw/pixel_buffer.h"
#include "draw/text_layout.h"

namespace draw {

struct BoxStyle {
    bool errorIcon = false;
};

class BoxFace {
  public:
    // The pixel size of the text and of the button's caption.
    static constexpr int kTextPixels = 15;

    // Lays out `text` (Windows-1252) in lines no wider than `maxTextWidth`
    // pixels.
    BoxFace(std::string_view text, BoxStyle style, int maxTextWidth);

    // The widest text that keeps a face of this style within `faceWidth` pixels.
    static int textWidthWithin(int faceWidth, BoxStyle style);

    int width() const { return width_; }
    int height() const { return height_; }
    // The OK button, relative to the face's top-left corner.
    Rect button() const { return button_; }

    // Draws the whole face into `target` with its top-left corner at (x, y),
    // the OK button pushed in or not; pixels outside `target` are skipped.
    void paint(PixelBuffer& target, int x, int y, bool pressed) const;

  private:
    const assets::GlyphFace* face_;
    BoxStyle style_;
    TextLayout layout_;
    int textLeft_ = 0;
    int width_ = 0;
    int height_ = 0;
    int footerTop_ = 0;
    Rect button_;
};

}  // namespace draw
