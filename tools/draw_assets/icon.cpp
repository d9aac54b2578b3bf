// SPDX-License-Identifier: MIT
// The window's icon: the emblem in miniature, a star over a zig-zag tree on a
// small trunk, in the 16 standard colours; and the same drawing at any size
// with a transparent background, for the desktop's menus.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>

#include "tools/draw_assets/drawings.h"
#include "tools/draw_assets/raster.h"
#include "tools/draw_assets/star_shape.h"

namespace assets::draw {
namespace {

constexpr std::uint32_t kMaroon = rgb(128, 0, 0);
constexpr std::uint32_t kGreen = rgb(0, 128, 0);
constexpr std::uint32_t kOlive = rgb(128, 128, 0);
constexpr std::uint32_t kRed = rgb(255, 0, 0);
constexpr std::uint32_t kLime = rgb(0, 255, 0);
constexpr std::uint32_t kYellow = rgb(255, 255, 0);
constexpr std::uint32_t kWhite = rgb(255, 255, 255);

// The drawing is laid out on the window icon's 32 x 32 grid: a point (x, y)
// is the centre of that icon's pixel (x, y).

// The star around its white centre (10, 2); '.' leaves the black showing.
constexpr std::array<const char*, 5> kStar{{
    "...o...",
    "..oyo..",
    "ooywyoo",
    "..oyo..",
    "...o...",
}};

constexpr std::array<int, 2> kStarCentre{10, 2};

// The trunk's pixels, both corners included.
struct Rect {
    int left, top, right, bottom;
};
constexpr Rect kTrunk{12, 28, 15, 30};

// Samples per pixel along each axis in the desktop icons, and the colour of
// a sample left empty.
constexpr int kSamples = 4;
constexpr std::uint32_t kClear = 0xFF000000u;

// The zig-zag's turning points, from under the star to the widest sweeps.
constexpr std::array<std::array<int, 2>, 9> kZigZag{{
    {10, 5},
    {5, 10},
    {14, 9},
    {3, 16},
    {22, 15},
    {0, 23},
    {31, 22},
    {2, 29},
    {27, 27},
}};

// Pixels of a one-pixel line from a to b (Bresenham), both ends included.
std::vector<std::array<int, 2>> linePixels(std::array<int, 2> a, std::array<int, 2> b) {
    std::vector<std::array<int, 2>> out;
    const int dx = std::abs(b[0] - a[0]);
    const int dy = -std::abs(b[1] - a[1]);
    const int sx = a[0] < b[0] ? 1 : -1;
    const int sy = a[1] < b[1] ? 1 : -1;
    int error = dx + dy;
    int x = a[0];
    int y = a[1];
    while (true) {
        out.push_back({x, y});
        if (x == b[0] && y == b[1]) break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y += sy;
        }
    }
    return out;
}

// Each `n` x `n` block of `canvas` as one pixel 0xAARRGGBB: the painted
// samples' average colour, as opaque as their share of the block.
Image averaged(const Image& canvas, int n) {
    Image out(canvas.width / n, canvas.height / n);
    const std::int64_t samples = static_cast<std::int64_t>(n) * n;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            std::int64_t count = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    const std::uint32_t c = canvas.at(x * n + sx, y * n + sy);
                    if (c == kClear) continue;
                    ++count;
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                }
            }
            if (count == 0) continue;
            const auto alpha = static_cast<std::uint32_t>(divRound(count * 255, samples));
            out.put(x, y,
                    (alpha << 24) | rgb(static_cast<std::uint32_t>(divRound(r, count)),
                                        static_cast<std::uint32_t>(divRound(g, count)),
                                        static_cast<std::uint32_t>(divRound(b, count))));
        }
    }
    return out;
}

}  // namespace

Image drawIcon() {
    Image image(32, 32);

    // The line in lime, then its darker upper left edge wherever that is
    // still black: above a flat stroke, left of a steep one.
    for (std::size_t i = 0; i + 1 < kZigZag.size(); ++i) {
        for (const auto& p : linePixels(kZigZag[i], kZigZag[i + 1])) image.put(p[0], p[1], kLime);
    }
    for (std::size_t i = 0; i + 1 < kZigZag.size(); ++i) {
        const bool flat = std::abs(kZigZag[i + 1][0] - kZigZag[i][0]) >
                          std::abs(kZigZag[i + 1][1] - kZigZag[i][1]);
        for (const auto& p : linePixels(kZigZag[i], kZigZag[i + 1])) {
            const int x = flat ? p[0] : p[0] - 1;
            const int y = flat ? p[1] - 1 : p[1];
            if (image.contains(x, y) && image.at(x, y) == 0) image.put(x, y, kGreen);
        }
    }

    for (int row = 0; row < static_cast<int>(kStar.size()); ++row) {
        for (int col = 0; kStar[static_cast<std::size_t>(row)][col] != '\0'; ++col) {
            const char c = kStar[static_cast<std::size_t>(row)][col];
            const int x = kStarCentre[0] - 3 + col;
            const int y = kStarCentre[1] - 2 + row;
            if (c == 'o') image.put(x, y, kOlive);
            if (c == 'y') image.put(x, y, kYellow);
            if (c == 'w') image.put(x, y, kWhite);
        }
    }

    // The trunk: red with maroon sides.
    fillRect(image, kTrunk.left, kTrunk.top, kTrunk.right, kTrunk.bottom, kMaroon);
    fillRect(image, kTrunk.left + 1, kTrunk.top, kTrunk.right - 1, kTrunk.bottom, kRed);
    return image;
}

Image drawDesktopIcon(int size) {
    assert(size >= 16 && size % 2 == 0);
    // Drawn kSamples x kSamples times larger without anti-aliasing, then each
    // block of samples becomes one pixel whose opacity is the share of samples
    // painted and whose colour is their average. One grid unit is `unit`
    // sub-pixel units of the large drawing (a whole number for even sizes).
    const int large = size * kSamples;
    const std::int64_t unit = static_cast<std::int64_t>(large) * kSub / 32;
    auto at = [unit](std::array<int, 2> p) {
        return Point{(2 * p[0] + 1) * unit / 2, (2 * p[1] + 1) * unit / 2};
    };
    Image canvas(large, large, kClear);

    // The line: a lime core one unit wide on the path through the turning
    // points, and a green band one unit wide along its upper left side. Below
    // 32 pixels the core keeps three quarters of a pixel and the band half a
    // pixel, so that the line stays a line. The band goes first, so the core
    // of a later stroke covers it where strokes meet, as in the window icon.
    const std::int64_t pixel = kSamples * kSub;
    const std::int64_t core = std::max(unit, 3 * pixel / 4);
    const std::int64_t band = std::max(unit, pixel / 2);
    for (std::size_t i = 0; i + 1 < kZigZag.size(); ++i) {
        const Point a = at(kZigZag[i]);
        const Point b = at(kZigZag[i + 1]);
        // The normal of the stroke pointing up and to the left.
        std::int64_t nx = b.y - a.y;
        std::int64_t ny = -(b.x - a.x);
        if (nx + ny > 0) {
            nx = -nx;
            ny = -ny;
        }
        const std::int64_t length = isqrt(nx * nx + ny * ny);
        const Point shift{divRound(nx * band, 2 * length), divRound(ny * band, 2 * length)};
        fillMask(canvas,
                 capsuleMask(large, large, {a.x + shift.x, a.y + shift.y},
                             {b.x + shift.x, b.y + shift.y}, (core + band) / 2),
                 kGreen);
    }
    for (std::size_t i = 0; i + 1 < kZigZag.size(); ++i) {
        fillMask(canvas, capsuleMask(large, large, at(kZigZag[i]), at(kZigZag[i + 1]), core / 2),
                 kLime);
    }

    // The star over the pixels x 7-13, y 0-4 of the window icon: olive, a
    // yellow heart and the white centre.
    const Point centre = at(kStarCentre);
    fillMask(canvas, ConcaveStar{centre, 7 * unit / 2, 5 * unit / 2}.mask(large, large), kOlive);
    fillMask(canvas, ConcaveStar{centre, 2 * unit, 3 * unit / 2}.mask(large, large), kYellow);
    fillDisc(canvas, centre, 3 * unit / 4, kWhite);

    // The trunk, red with maroon sides; one grid unit is large / 32 samples.
    const int cell = large / 32;
    fillRect(canvas, kTrunk.left * cell, kTrunk.top * cell, (kTrunk.right + 1) * cell - 1,
             (kTrunk.bottom + 1) * cell - 1, kMaroon);
    fillRect(canvas, (kTrunk.left + 1) * cell, kTrunk.top * cell, kTrunk.right * cell - 1,
             (kTrunk.bottom + 1) * cell - 1, kRed);

    return averaged(canvas, kSamples);
}

}  // namespace assets::draw
