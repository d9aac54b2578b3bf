// SPDX-License-Identifier: MIT
#pragma once
// The game's pixels on a screen scaled by a fraction (125 %, 150 %): "sharp
// bilinear". The picture is enlarged by the next whole factor at or above the
// scale, each pixel a square, then shrunk to the screen's size with linear
// filtering. Every game pixel keeps a sharp square core; only its edges blend
// with the neighbour. At a whole scale it is exactly the square of whole
// pixels. One pass, in whole numbers, so that every platform and the tests
// get the same pixels.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "draw/pixel_buffer.h"

namespace draw {

// The game pixels a window of `devicePixels` shows at `scale` (at least 1):
// at a whole scale enough squares to fill it, at a fraction as many as,
// stretched by a hair, fill it.
int gamePixelsFor(int devicePixels, double scale);

// The device pixels (or points) that `gamePixels` take at `scale`, rounded.
int devicePixelsFor(int gamePixels, double scale);

// The scale a player asks for in a setting: a number from 1 to 8, with a
// decimal point ("1", "1.5"); nothing for anything else, which leaves the
// desktop's scale.
std::optional<double> scaleSetting(std::string_view text);

// Whether `scale` is a whole number, where every pixel is a square.
bool isWhole(double scale);

// What a window of `deviceWide` x `deviceHigh` pixels shows of `picture`
// (gamePixelsFor of them) at `scale`: squares of whole pixels, the last cut
// by the window's edge, or sharp bilinear at a fraction. The rule the
// desktop's presenter follows, for its tests.
PixelBuffer shownAt(const PixelBuffer& picture, int deviceWide, int deviceHigh, double scale);

class SharpScale {
  public:
    // A picture of `from` (width, height) shown on `to` device pixels. With
    // `whole` (a whole scale), each pixel a square of whole x whole, the last
    // ones cut by the edge. Shown smaller than its pixels, it is filtered
    // linearly: nothing better keeps its thin lines.
    SharpScale(int fromWide, int fromHigh, int toWide, int toHigh, int whole = 0);

    // A picture stretched to fill `to` exactly: squares where `to` is a whole
    // multiple of `from`, sharp bilinear elsewhere.
    static SharpScale fitting(int fromWide, int fromHigh, int toWide, int toHigh);

    int fromWidth() const { return fromWide_; }
    int fromHeight() const { return fromHigh_; }
    int toWidth() const { return static_cast<int>(columns_.size()); }
    int toHeight() const { return static_cast<int>(rows_.size()); }

    // The device pixels that the game pixels of `r` reach.
    Rect reach(Rect r) const;

    // Draws the device pixels `area` of `picture` (of the size given) into
    // `target` (of the device size).
    void draw(const PixelBuffer& picture, Rect area, PixelBuffer& target) const;

    // The whole picture at the device size.
    PixelBuffer scaled(const PixelBuffer& picture) const;

  private:
    // A device column (or row): the game pixel it shows, and how much of the
    // next one blends in, of 256.
    struct Tap {
        int first = 0;
        int weight = 0;
    };
    static std::vector<Tap> taps(int from, int to, int whole);
    static int firstReached(const std::vector<Tap>& taps, int game);
    static int lastReached(const std::vector<Tap>& taps, int game);

    int fromWide_;
    int fromHigh_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
};

}  // namespace draw
