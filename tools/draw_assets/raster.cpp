// SPDX-License-Identifier: MIT
#include "tools/draw_assets/raster.h"

#include <algorithm>
#include <cassert>
#include <deque>

namespace assets::draw {
namespace {

// C++ division truncates toward zero, so a negative quotient with a remainder is moved down by
// one. For example -7 / 2 gives -3 from the division and -4 here. The divisor must be positive.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    assert(b > 0);
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

// floor((2a + b) / 2b) is floor(a / b + 1/2), so halves round upward. For example a = 5, b = 2
// gives floor(12 / 4) = 3, and a = -5, b = 2 gives floor(-8 / 4) = -2.
std::int64_t divRound(std::int64_t a, std::int64_t b) {
    return floorDiv(2 * a + b, 2 * b);
}

// Binary search for the largest square not above n. The test mid <= n / mid is equivalent to mid *
// mid <= n for positive mid, and it cannot overflow. Rounding mid up lets lo = mid still shrink
// the range. For example n = 10 settles on 3.
std::int64_t isqrt(std::int64_t n) {
    assert(n >= 0);
    std::int64_t lo = 0;
    std::int64_t hi = 3037000499;  // floor(sqrt(2^63 - 1))
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo + 1) / 2;
        if (mid <= n / mid) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

std::int64_t distanceSquared(Point a, Point b) {
    const std::int64_t dx = a.x - b.x;
    const std::int64_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// A mirrored point is added before the first point and after the last. For example (0,0) followed
// by (16,0) yields (-16,0) in front. Each window of four padded points makes one span from p1
// towards p2. The result has (size - 1) * samples + 1 points.
std::vector<Point> catmullRom(const std::vector<Point>& through, int samples) {
    assert(through.size() >= 2 && samples > 0);
    std::vector<Point> ext;
    ext.push_back({2 * through[0].x - through[1].x, 2 * through[0].y - through[1].y});
    ext.insert(ext.end(), through.begin(), through.end());
    const Point& last = through[through.size() - 1];
    const Point& before = through[through.size() - 2];
    ext.push_back({2 * last.x - before.x, 2 * last.y - before.y});

    const std::int64_t n = samples;
    // Scaling the spline polynomial by 2n^3 keeps every coefficient whole. At k = 0 blend returns
    // 2 p1 n^3 / 2n^3, which is exactly p1, so each span starts on its through-point.
    const std::int64_t denominator = 2 * n * n * n;
    auto blend = [&](std::int64_t p0, std::int64_t p1, std::int64_t p2, std::int64_t p3,
                     std::int64_t k) {
        // 2 n^3 P(k / n) for the uniform Catmull-Rom spline, exactly.
        const std::int64_t value = 2 * p1 * n * n * n + (p2 - p0) * k * n * n +
                                   (2 * p0 - 5 * p1 + 4 * p2 - p3) * k * k * n +
                                   (-p0 + 3 * p1 - 3 * p2 + p3) * k * k * k;
        return divRound(value, denominator);
    };
    std::vector<Point> out;
    for (std::size_t span = 0; span + 3 < ext.size(); ++span) {
        const Point p0 = ext[span], p1 = ext[span + 1], p2 = ext[span + 2], p3 = ext[span + 3];
        // k stops before n because the next span's k = 0 gives that point. The final point is
        // appended once after the loop.
        for (std::int64_t k = 0; k < n; ++k) {
            out.push_back({blend(p0.x, p1.x, p2.x, p3.x, k), blend(p0.y, p1.y, p2.y, p3.y, k)});
        }
    }
    out.push_back(last);
    return out;
}

// With u = n - k this is the Bernstein form at t = k/n, scaled by n^2. k = 0 returns a exactly and
// k = n returns b exactly.
std::vector<Point> bezier(Point a, Point c, Point b, int samples) {
    assert(samples > 0);
    const std::int64_t n = samples;
    std::vector<Point> out;
    for (std::int64_t k = 0; k <= n; ++k) {
        const std::int64_t u = n - k;
        auto coord = [&](std::int64_t pa, std::int64_t pc, std::int64_t pb) {
            return divRound(u * u * pa + 2 * u * k * pc + k * k * pb, n * n);
        };
        out.push_back({coord(a.x, c.x, b.x), coord(a.y, c.y, b.y)});
    }
    return out;
}

Mask::Mask(int w, int h)
    : width(w), height(h), bits(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0) {}

// Probes outside the picture return false rather than failing. depthMap relies on this so that
// pixels on the picture's edge count as rim. Bits are stored row-major as y * width + x.
bool Mask::test(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    return bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)] != 0;
}

// Writes outside the picture are silently dropped.
void Mask::set(int x, int y, bool on) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(x)] = on ? 1 : 0;
}

Mask& Mask::operator|=(const Mask& other) {
    assert(width == other.width && height == other.height);
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] |= other.bits[i];
    return *this;
}

// Each row is sampled along the horizontal line through its pixel centres. Sorted edge crossings
// pair up into filled spans, and a pixel is filled when its centre lies in [start, end) of a span.
Mask polygonMask(int width, int height, const std::vector<Point>& polygon) {
    Mask mask(width, height);
    std::vector<std::int64_t> crossings;
    for (int row = 0; row < height; ++row) {
        const std::int64_t yc = row * kSub + kSub / 2;
        crossings.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            Point p = polygon[i];
            Point q = polygon[(i + 1) % polygon.size()];
            if (p.y > q.y) std::swap(p, q);
            // The half-open test counts a vertex shared by two edges once and skips horizontal
            // edges. It also guarantees q.y - p.y > 0, which floorDiv needs as its divisor.
            if (!(p.y <= yc && yc < q.y)) continue;
            crossings.push_back(p.x + floorDiv((yc - p.y) * (q.x - p.x), q.y - p.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            for (int x = 0; x < width; ++x) {
                const std::int64_t xc = x * kSub + kSub / 2;
                if (xc >= crossings[i] && xc < crossings[i + 1]) mask.set(x, row);
            }
        }
    }
    return mask;
}

// t is the pixel centre's projection onto the segment, scaled by length2. The centre is measured
// to a when t <= 0 or the segment has zero length, and to b when t >= length2.
Mask capsuleMask(int width, int height, Point a, Point b, std::int64_t radius) {
    Mask mask(width, height);
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    const std::int64_t length2 = dx * dx + dy * dy;
    const std::int64_t r2 = radius * radius;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Point p = pixelCentre(x, y);
            const std::int64_t t = (p.x - a.x) * dx + (p.y - a.y) * dy;
            bool inside = false;
            if (length2 == 0 || t <= 0) {
                inside = distanceSquared(p, a) <= r2;
            } else if (t >= length2) {
                inside = distanceSquared(p, b) <= r2;
            } else {
                // The squared distance to the line is cross^2 / length2. Comparing cross^2 against
                // r2 * length2 avoids that division.
                const std::int64_t cross = (p.x - a.x) * dy - (p.y - a.y) * dx;
                inside = cross * cross <= r2 * length2;
            }
            if (inside) mask.set(x, y);
        }
    }
    return mask;
}

// Breadth-first search starting from every rim pixel over side neighbours. Pixels leave the queue
// in order of depth, so each pixel gets its smallest distance the first time it is reached. The
// depth != 0 check keeps later visits from overwriting it.
std::vector<int> depthMap(const Mask& mask) {
    const int w = mask.width;
    const int h = mask.height;
    std::vector<int> depth(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    auto index = [w](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
               static_cast<std::size_t>(x);
    };
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::deque<std::pair<int, int>> queue;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!mask.test(x, y)) continue;
            bool rim = false;
            for (const auto& s : kSteps) rim = rim || !mask.test(x + s[0], y + s[1]);
            if (rim) {
                depth[index(x, y)] = 1;
                queue.emplace_back(x, y);
            }
        }
    }
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        for (const auto& s : kSteps) {
            const int nx = x + s[0];
            const int ny = y + s[1];
            if (!mask.test(nx, ny) || depth[index(nx, ny)] != 0) continue;
            depth[index(nx, ny)] = depth[index(x, y)] + 1;
            queue.emplace_back(nx, ny);
        }
    }
    return depth;
}

// Both bounds are inclusive. left > right or top > bottom paints nothing.
void fillRect(Image& image, int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) image.put(x, y, colour);
    }
}

void fillMask(Image& image, const Mask& mask, std::uint32_t colour) {
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (mask.test(x, y)) image.put(x, y, colour);
        }
    }
}

void fillDisc(Image& image, Point centre, std::int64_t radius, std::uint32_t colour,
              const Mask* allowed) {
    const std::int64_t r2 = radius * radius;
    // The bounding box is converted from sub-pixels to pixel indices with floor division. For
    // example centre.x = 40 and radius = 32 give x0 = floor(8/16) = 0 and x1 = floor(72/16) = 4.
    const auto x0 = static_cast<int>(floorDiv(centre.x - radius, kSub));
    const auto x1 = static_cast<int>(floorDiv(centre.x + radius, kSub));
    const auto y0 = static_cast<int>(floorDiv(centre.y - radius, kSub));
    const auto y1 = static_cast<int>(floorDiv(centre.y + radius, kSub));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (distanceSquared(pixelCentre(x, y), centre) > r2) continue;
            if (allowed != nullptr && !allowed->test(x, y)) continue;
            image.put(x, y, colour);
        }
    }
}

Image mirrored(const Image& image) {
    Image out(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        // Pixel x moves to width - 1 - x, so column 0 swaps with the last column.
        for (int x = 0; x < image.width; ++x) out.put(image.width - 1 - x, y, image.at(x, y));
    }
    return out;
}

}  // namespace assets::draw
