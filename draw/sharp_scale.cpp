// SPDX-License-Identifier: MIT
#include "draw/sharp_scale.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace draw {

int gamePixelsFor(int devicePixels, double scale) {
    if (!(scale > 1.0)) return devicePixels;
    if (isWhole(scale)) {
        // Whole squares, the last cut by the window's edge.
        const int whole = static_cast<int>(std::lround(scale));
        return (devicePixels + whole - 1) / whole;
    }
    // Rounded, as devicePixelsFor rounds: 758 at 1.5 are 505 game pixels.
    // The picture is stretched to the window's whole size.
    return std::max(1, static_cast<int>(std::lround(devicePixels / scale)));
}

int devicePixelsFor(int gamePixels, double scale) {
    if (!(scale > 0.0)) return gamePixels;
    return static_cast<int>(std::lround(gamePixels * scale));
}

std::optional<double> scaleSetting(std::string_view text) {
    // By hand: the C library's number parsing follows the locale's decimal sign.
    double whole = 0, fraction = 0, place = 1;
    bool digits = false, point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (point) {
                place /= 10;
                fraction += (c - '0') * place;
            } else {
                whole = whole * 10 + (c - '0');
                if (whole > 8) return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    const double scale = whole + fraction;
    if (!digits || scale < 1 || scale > 8) return std::nullopt;
    return scale;
}

bool isWhole(double scale) {
    return std::abs(scale - std::round(scale)) < 1e-9;
}

SharpScale::SharpScale(int fromWide, int fromHigh, int toWide, int toHigh, int whole)
    : fromWide_(fromWide),
      fromHigh_(fromHigh),
      columns_(taps(fromWide, toWide, whole)),
      rows_(taps(fromHigh, toHigh, whole)) {}

// Device pixel x of `to` looks at the picture enlarged k times, where its
// centre falls: p = (x + 1/2) * k * from / to - 1/2, between enlarged pixels
// i and i + 1, and blends the two by the fraction. Enlarged pixels i and
// i + 1 are the same game pixel unless i + 1 starts the next one.
std::vector<SharpScale::Tap> SharpScale::taps(int from, int to, int whole) {
    assert(from > 0 && to > 0 && "a picture of pixels, shown on pixels");
    if (whole > 0) {
        std::vector<Tap> squares(static_cast<std::size_t>(to));
        for (int x = 0; x < to; ++x) {
            squares[static_cast<std::size_t>(x)].first = std::min(x / whole, from - 1);
        }
        return squares;
    }
    const long long k = (to + from - 1) / from;
    const long long enlarged = k * from;
    const long long den = 2LL * to;
    std::vector<Tap> result(static_cast<std::size_t>(to));
    for (int x = 0; x < to; ++x) {
        const long long num = (2LL * x + 1) * enlarged - to;
        Tap& t = result[static_cast<std::size_t>(x)];
        if (num <= 0) continue;  // left of the first pixel's centre
        const long long i = num / den;
        if (i >= enlarged - 1) {
            t.first = from - 1;
            continue;
        }
        t.first = static_cast<int>(i / k);
        if ((i + 1) / k == i / k) continue;
        const long long weight = ((num % den) * 256 + den / 2) / den;
        if (weight >= 256) {
            ++t.first;
        } else {
            t.weight = static_cast<int>(weight);
        }
    }
    return result;
}

// The first device pixel that shows game pixel `game` or one after it.
int SharpScale::firstReached(const std::vector<Tap>& taps, int game) {
    const auto at = std::partition_point(taps.begin(), taps.end(), [&](const Tap& t) {
        return t.first + (t.weight > 0 ? 1 : 0) < game;
    });
    return static_cast<int>(at - taps.begin());
}

// One past the last device pixel that shows game pixel `game` or one before it.
int SharpScale::lastReached(const std::vector<Tap>& taps, int game) {
    const auto at = std::partition_point(taps.begin(), taps.end(),
                                         [&](const Tap& t) { return t.first <= game; });
    return static_cast<int>(at - taps.begin());
}

Rect SharpScale::reach(Rect r) const {
    const Rect game = intersect(r, Rect{0, 0, fromWide_, fromHigh_});
    if (game.empty()) return Rect{};
    const int left = firstReached(columns_, game.x);
    const int top = firstReached(rows_, game.y);
    return Rect{left, top, lastReached(columns_, game.right() - 1) - left,
                lastReached(rows_, game.bottom() - 1) - top};
}

namespace {

// Channel by channel: a of (256 - w) and b of w, in 1/256.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, int w) {
    const std::uint32_t keep = 256 - static_cast<std::uint32_t>(w);
    const auto uw = static_cast<std::uint32_t>(w);
    const std::uint32_t redBlue = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * uw + 0x800080u) >> 8;
    const std::uint32_t green = ((a & 0x00FF00u) * keep + (b & 0x00FF00u) * uw + 0x008000u) >> 8;
    return (redBlue & 0xFF00FFu) | (green & 0x00FF00u);
}

}  // namespace

void SharpScale::draw(const PixelBuffer& picture, Rect area, PixelBuffer& target) const {
    assert(picture.width == fromWide_ && picture.height == fromHigh_ && target.width == toWidth() &&
           target.height == toHeight());
    const Rect a = intersect(area, target.bounds());
    for (int y = a.y; y < a.bottom(); ++y) {
        const Tap row = rows_[static_cast<std::size_t>(y)];
        const std::uint32_t* upper = picture.row(row.first);
        const std::uint32_t* lower = row.weight > 0 ? picture.row(row.first + 1) : upper;
        std::uint32_t* out = target.row(y);
        for (int x = a.x; x < a.right(); ++x) {
            const Tap column = columns_[static_cast<std::size_t>(x)];
            const int c = column.first;
            std::uint32_t top = upper[c];
            std::uint32_t bottom = lower[c];
            if (column.weight > 0) {
                top = mix(top, upper[c + 1], column.weight);
                bottom = mix(bottom, lower[c + 1], column.weight);
            }
            out[x] = row.weight > 0 ? mix(top, bottom, row.weight) : top;
        }
    }
}

PixelBuffer SharpScale::scaled(const PixelBuffer& picture) const {
    PixelBuffer target(toWidth(), toHeight());
    draw(picture, target.bounds(), target);
    return target;
}

SharpScale SharpScale::fitting(int fromWide, int fromHigh, int toWide, int toHigh) {
    const bool whole =
        toWide % fromWide == 0 && toHigh % fromHigh == 0 && toWide / fromWide == toHigh / fromHigh;
    return SharpScale(fromWide, fromHigh, toWide, toHigh, whole ? toWide / fromWide : 0);
}

PixelBuffer shownAt(const PixelBuffer& picture, int deviceWide, int deviceHigh, double scale) {
    const int whole = isWhole(scale) ? static_cast<int>(std::lround(scale)) : 0;
    return SharpScale(picture.width, picture.height, deviceWide, deviceHigh, whole).scaled(picture);
}

}  // namespace draw
