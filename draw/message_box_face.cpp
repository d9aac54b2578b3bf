// SPDX-License-Identifier: MIT
#include "draw/message_box_face.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/cp1252.h"
#include "draw/fonts.h"

namespace draw {

using core::Alignment;
using core::cp1252ToUtf8;

namespace {

// Pixel layout: the margin surrounds text, icon and button on every side, and the icon gap lies
// between icon and text.
constexpr int kMargin = 20;
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr int kFooterPadding = 12;
// The narrowest face, so a short text still leaves room for the right-aligned button.
constexpr int kMinWidth = 260;
// These colours are already 0x00RRGGBB pixels, not the game's 0x00BBGGRR, so they are written
// without pixelOf.
constexpr std::uint32_t kFace = 0xF0F0F0;
constexpr std::uint32_t kText = 0x000000;
constexpr std::uint32_t kButtonFace = 0xE1E1E1;
constexpr std::uint32_t kButtonPressed = 0xCCE4F7;
constexpr std::uint32_t kButtonBorder = 0x0078D7;
constexpr std::uint32_t kFooter = 0xE4E4E4;

// Clips to the buffer first, so callers may pass rectangles that reach past any edge.
void fill(PixelBuffer& b, Rect r, std::uint32_t rgb) {
    const Rect c = intersect(r, b.bounds());
    for (int y = c.y; y < c.bottom(); ++y) std::fill_n(b.row(y) + c.x, c.w, rgb);
}

// Four one-pixel edges inside r, each through fill, so the parts outside the buffer are dropped.
void frame(PixelBuffer& b, Rect r, std::uint32_t rgb) {
    fill(b, {r.x, r.y, r.w, 1}, rgb);
    fill(b, {r.x, r.bottom() - 1, r.w, 1}, rgb);
    fill(b, {r.x, r.y, 1, r.h}, rgb);
    fill(b, {r.right() - 1, r.y, 1, r.h}, rgb);
}

// A red disc with a white cross, the sign of an error.
void drawErrorIcon(PixelBuffer& b, int x0, int y0) {
    // For 32 pixels c is 15.5, a centre between pixels, so the disc is symmetric on both axes.
    const double c = (kIconSize - 1) / 2.0;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            if (!b.bounds().contains(x0 + x, y0 + y)) continue;
            const double dx = x - c, dy = y - c;
            if (dx * dx + dy * dy > c * c + 0.5) continue;
            // The cross takes the pixels near either diagonal, where |dx| is close to |dy|, and
            // within 8.5 of the centre, which leaves a red rim.
            const bool cross = std::abs(std::abs(dx) - std::abs(dy)) < 2.2 && std::abs(dx) < 8.5;
            b.at(x0 + x, y0 + y) = cross ? 0xFFFFFF : 0xE81123;
        }
    }
}

// Without an icon the text starts 20 pixels in; with one, 20 + 32 + 14 = 66.
int textLeftOf(BoxStyle style) {
    return kMargin + (style.errorIcon ? kIconSize + kIconGap : 0);
}

Rect offset(Rect r, int x, int y) {
    return Rect{r.x + x, r.y + y, r.w, r.h};
}

}  // namespace

// The inverse of the constructor's width: a 400-pixel face with an icon leaves 400 − 66 − 20 = 314
// pixels for the text.
int BoxFace::textWidthWithin(int faceWidth, BoxStyle style) {
    return faceWidth - textLeftOf(style) - kMargin;
}

BoxFace::BoxFace(std::string_view text, BoxStyle style, int maxTextWidth)
    : face_(&glyphFace(Typeface::Sans, kTextPixels)), style_(style) {
    textLeft_ = textLeftOf(style);
    layout_ = layoutText(*face_, cp1252ToUtf8(text), maxTextWidth, Alignment::Left, true);
    // The text row is at least as tall as the icon, so the footer never cuts into the icon.
    const int textHeight = std::max(layout_.height, style.errorIcon ? kIconSize : 0);
    // 100 pixels of text without an icon give 20 + 100 + 20 = 140, which is raised to the 260
    // minimum.
    width_ = std::max(kMinWidth, textLeft_ + layout_.width + kMargin);
    footerTop_ = kMargin + textHeight + kMargin;
    // The footer holds the button with 12 pixels above and below. Text 18 high gives a footerTop
    // of 58 and a height of 58 + 28 + 24 = 110.
    height_ = footerTop_ + kButtonHeight + 2 * kFooterPadding;
    button_ = Rect{width_ - kMargin - kButtonWidth, footerTop_ + kFooterPadding, kButtonWidth,
                   kButtonHeight};
}

void BoxFace::paint(PixelBuffer& target, int x, int y, bool pressed) const {
    // Everything below is clipped to the part of the face that lies within the target.
    const Rect whole = intersect(Rect{x, y, width_, height_}, target.bounds());
    fill(target, whole, kFace);
    fill(target, intersect(Rect{x, y + footerTop_, width_, height_ - footerTop_}, whole), kFooter);
    if (style_.errorIcon) drawErrorIcon(target, x + kMargin, y + kMargin);
    // Text shorter than the icon is centred beside it: 18-pixel text starts (32 − 18) / 2 = 7
    // pixels below the margin.
    const int textTop =
        kMargin +
        (style_.errorIcon && layout_.height < kIconSize ? (kIconSize - layout_.height) / 2 : 0);
    drawText(target, *face_, layout_, x + textLeft_, y + textTop, kText, whole);
    const Rect button = offset(button_, x, y);
    fill(target, intersect(button, whole), pressed ? kButtonPressed : kButtonFace);
    frame(target, button, kButtonBorder);
    // "OK" is laid out again on every paint, centred across the button's width and, by the next
    // line, vertically.
    const TextLayout ok = layoutText(*face_, "OK", button.w, Alignment::Center, false);
    drawText(target, *face_, ok, button.x, button.y + (button.h - ok.height) / 2, kText,
             intersect(button, whole));
}

}  // namespace draw
