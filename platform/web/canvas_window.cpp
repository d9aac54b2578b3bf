// SPDX-License-Identifier: MIT
#include "platform/web/canvas_window.h"

#include <algorithm>
#include <cassert>

#include "core/cp1252.h"
#include "draw/fonts.h"
#include "draw/text_layout.h"

namespace platform::web {

using core::Alignment;
using core::cp1252ToUtf8;
using core::Form;
using draw::BoxFace;
using draw::BoxStyle;
using draw::drawText;
using draw::glyphFace;
using draw::intersect;
using draw::layoutText;
using draw::PixelBuffer;
using draw::Rect;
using draw::TextLayout;
using draw::Typeface;

namespace {

// Sizes in pixels inside the box's one-pixel frame: a box is its face's width plus 2 wide and its
// face's height plus kTitleHeight plus 2 high.
constexpr int kGap = 8;           // the least room between a box and the canvas's edge
constexpr int kTitleHeight = 30;  // the title bar, below the top border
constexpr int kCaptionLeft = 10;  // the caption's start in the title bar
constexpr int kCloseWidth = 46;   // the close button at the title bar's right end
constexpr int kCrossSize = 10;    // the cross on it
// Colours as 0xRRGGBB, the order rgbaOf in web_platform.cpp unpacks.
constexpr std::uint32_t kBorder = 0x707070;
constexpr std::uint32_t kTitleBar = 0xFFFFFF;
constexpr std::uint32_t kCaption = 0x000000;

// Clips `r` to the buffer first, so a rectangle reaching past an edge paints only the part inside
// it.
void fill(PixelBuffer& b, Rect r, std::uint32_t rgb) {
    const Rect c = intersect(r, b.bounds());
    for (int y = c.y; y < c.bottom(); ++y) std::fill_n(b.row(y) + c.x, c.w, rgb);
}

// Does no clipping: `area` must lie inside `from`, and the same-sized rectangle at (x, y) must lie
// inside `to`.
void copy(const PixelBuffer& from, Rect area, PixelBuffer& to, int x, int y) {
    for (int row = 0; row < area.h; ++row) {
        std::copy_n(from.row(area.y + row) + area.x, area.w, to.row(y + row) + x);
    }
}

// The close button of the title bar, in the box's own pixels.
Rect closeButton(int boxWidth) {
    // Starts one pixel in from the top and right frame. For a box 300 wide it covers x 253 to 298,
    // and pixel 299 stays frame.
    return Rect{boxWidth - 1 - kCloseWidth, 1, kCloseWidth, kTitleHeight};
}

}  // namespace

// Starting with the whole canvas marked makes the first takeChanged() hand over the black canvas
// in full.
CanvasWindow::CanvasWindow(const Form& form)
    : form_(form),
      view_(form, Form::kClientWidth, Form::kClientHeight),
      pixels_(Form::kClientWidth, Form::kClientHeight, Form::kColour) {
    changed_.push_back(pixels_.bounds());
}

void CanvasWindow::show() {
    view_.show();
    // Until now the view drew nothing, so the whole canvas is rebuilt once from the model, with
    // any open box kept on top.
    compose(pixels_.bounds());
}

void CanvasWindow::update() {
    // Recomposes only the rectangles the view redrew, so an open box stays over them.
    for (const Rect& r : view_.update()) compose(r);
}

void CanvasWindow::compose(Rect area) {
    // The view goes down first and the box over the overlap. For a box at (100, 50) and an area
    // starting at (120, 60), the box's pixels are read from (20, 10).
    copy(view_.pixels(), area, pixels_, area.x, area.y);
    if (box_) {
        const Rect over = intersect(area, box_->rect);
        if (!over.empty()) {
            copy(box_->pixels, Rect{over.x - box_->rect.x, over.y - box_->rect.y, over.w, over.h},
                 pixels_, over.x, over.y);
        }
    }
    // Recorded even when only the box's pixels moved, so takeChanged() covers every composed area.
    changed_.push_back(area);
}

void CanvasWindow::openBox(std::string_view text, std::string_view caption, BoxStyle style) {
    assert(!box_ && "one message box at a time");
    // Room for the face: the canvas's width less kGap on each side and the two frame pixels.
    const int widest = pixels_.width - 2 * kGap - 2;
    BoxFace face(text, style, BoxFace::textWidthWithin(widest, style));
    const int w = face.width() + 2;
    const int h = 1 + kTitleHeight + face.height() + 1;
    // Centred. y is held at 0, so a box taller than the canvas reaches past the bottom, which is
    // why the box's rectangle is clipped before compose().
    const Rect rect{(pixels_.width - w) / 2, std::max(0, (pixels_.height - h) / 2), w, h};
    box_.emplace(Box{std::move(face), std::string(caption), rect, PixelBuffer(w, h), false});
    paintBox();
}

void CanvasWindow::paintBox() {
    Box& box = *box_;
    PixelBuffer& b = box.pixels;
    // The whole box in the frame colour, then the title bar over it, leaves a one-pixel frame
    // around the title bar.
    fill(b, b.bounds(), kBorder);
    fill(b, Rect{1, 1, b.width - 2, kTitleHeight}, kTitleBar);
    // The caption, left in the title bar and clipped before the close button.
    const assets::GlyphFace& face = glyphFace(Typeface::Sans, BoxFace::kTextPixels);
    const TextLayout caption =
        layoutText(face, cp1252ToUtf8(box.caption), b.width, Alignment::Left, false);
    const Rect close = closeButton(b.width);
    // Vertically centred in the title bar. The clip rectangle ends where the close button begins,
    // so a long caption is cut off there.
    drawText(b, face, caption, 1 + kCaptionLeft, 1 + (kTitleHeight - caption.height) / 2, kCaption,
             Rect{1, 1, close.x - 1, kTitleHeight});
    // The close button's cross: two diagonals.
    const int cx = close.x + (close.w - kCrossSize) / 2;
    const int cy = close.y + (close.h - kCrossSize) / 2;
    for (int i = 0; i < kCrossSize; ++i) {
        b.at(cx + i, cy + i) = kCaption;
        b.at(cx + kCrossSize - 1 - i, cy + i) = kCaption;
    }
    // The face is painted below the title bar, with the OK button drawn pushed or not.
    box.face.paint(b, 1, 1 + kTitleHeight, box.pushed);
    compose(intersect(box.rect, pixels_.bounds()));
}

void CanvasWindow::closeBox() {
    if (!box_) return;
    // Taken before reset(), because compose() then sees no box and puts back only the view's
    // pixels there.
    const Rect rect = intersect(box_->rect, pixels_.bounds());
    box_.reset();
    compose(rect);
}

Rect CanvasWindow::okButton() const {
    // Converts from the face's own coordinates to the canvas by adding the box's origin, the frame
    // and the title bar.
    if (!box_) return Rect{};
    const Rect button = box_->face.button();
    return Rect{box_->rect.x + 1 + button.x, box_->rect.y + 1 + kTitleHeight + button.y, button.w,
                button.h};
}

CanvasWindow::Hit CanvasWindow::hit(int x, int y) const {
    if (!box_) return Hit::Nothing;
    // Tested in the box's own pixels, ahead of the OK button.
    if (closeButton(box_->rect.w).contains(x - box_->rect.x, y - box_->rect.y)) return Hit::Close;
    if (okButton().contains(x, y)) return Hit::Ok;
    return Hit::Nothing;
}

void CanvasWindow::pushButton(bool pushed) {
    // Repaints only when the state changes, so repeated pointer events add no changed rectangles.
    if (!box_ || box_->pushed == pushed) return;
    box_->pushed = pushed;
    paintBox();
}

std::vector<Rect> CanvasWindow::takeChanged() {
    std::vector<Rect> changed;
    // The swap leaves changed_ empty for the next round.
    changed.swap(changed_);
    return changed;
}

}  // namespace platform::web
