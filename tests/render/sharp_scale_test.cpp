// SPDX-License-Identifier: MIT
#include "draw/sharp_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "draw/renderer.h"
#include "scenes.h"
#include "synthetic_pictures.h"

namespace {

using draw::PixelBuffer;
using draw::Rect;
using draw::SharpScale;

// The scene as the window shows it at 100 %.
PixelBuffer picture(const core::Form& form) {
    render_test::SyntheticPictures pictures;
    draw::Renderer renderer(pictures);
    PixelBuffer b(core::Form::kClientWidth, core::Form::kClientHeight);
    renderer.draw(form.components, b, b.bounds());
    return b;
}

PixelBuffer row(const std::vector<std::uint32_t>& pixels) {
    PixelBuffer b(static_cast<int>(pixels.size()), 1);
    b.pixels = pixels;
    return b;
}

TEST(SharpScale, SizesOfWindowsAtTheDesktopsScales) {
    struct Case {
        double scale;
        int wide, high;  // the client area of 596 x 505 game pixels
    };
    for (const Case& c : {Case{1.0, 596, 505}, Case{1.25, 745, 631}, Case{1.5, 894, 758},
                          Case{1.75, 1043, 884}, Case{2.0, 1192, 1010}}) {
        EXPECT_EQ(draw::devicePixelsFor(596, c.scale), c.wide) << c.scale;
        EXPECT_EQ(draw::devicePixelsFor(505, c.scale), c.high) << c.scale;
        EXPECT_EQ(draw::gamePixelsFor(c.wide, c.scale), 596) << c.scale;
        EXPECT_EQ(draw::gamePixelsFor(c.high, c.scale), 505) << c.scale;
    }
    // A window the player made larger shows more of the game's pixels.
    EXPECT_EQ(draw::gamePixelsFor(1000, 1.5), 667);
    // At a whole scale the last square is cut by the window's edge.
    EXPECT_EQ(draw::gamePixelsFor(1057, 2.0), 529);
    EXPECT_TRUE(draw::isWhole(2.0));
    EXPECT_FALSE(draw::isWhole(1.5));
}

TEST(SharpScale, TheScaleAPlayerAsksFor) {
    struct Case {
        const char* text;
        std::optional<double> scale;
    };
    for (const Case& c :
         {Case{"1", 1.0}, Case{"1.5", 1.5}, Case{"2", 2.0}, Case{"8", 8.0}, Case{"1.", 1.0},
          Case{"", std::nullopt}, Case{"0.5", std::nullopt}, Case{"9", std::nullopt},
          Case{"1,5", std::nullopt}, Case{"150%", std::nullopt}, Case{"1.2.3", std::nullopt},
          Case{".", std::nullopt}, Case{"-1", std::nullopt},
          Case{"99999999999999999999", std::nullopt}}) {
        EXPECT_EQ(draw::scaleSetting(c.text), c.scale) << c.text;
    }
}

// Black and white at 150 %: the first stays black, the edge between them
// is half of each, the second stays white.
TEST(SharpScale, AnEdgeBlendsOnlyWhereTwoPixelsMeet) {
    const PixelBuffer edge = row({0x000000, 0xFFFFFF});
    EXPECT_EQ(SharpScale(2, 1, 3, 1).scaled(edge).pixels,
              (std::vector<std::uint32_t>{0x000000, 0x808080, 0xFFFFFF}));
    // Colours blend channel by channel.
    const PixelBuffer colours = row({0xFF0000, 0x0000FF});
    EXPECT_EQ(SharpScale(2, 1, 3, 1).scaled(colours).pixels[1], 0x800080u);
}

// At a whole scale every pixel is a square of k x k, exactly.
TEST(SharpScale, WholeScalesAreSquaresOfWholePixels) {
    const PixelBuffer scene = picture(render_test::climbingScene(120));
    for (int k : {1, 2, 3}) {
        const PixelBuffer big =
            SharpScale(scene.width, scene.height, scene.width * k, scene.height * k).scaled(scene);
        for (int y = 0; y < big.height; y += 7) {
            for (int x = 0; x < big.width; x += 5) {
                ASSERT_EQ(big.at(x, y), scene.at(x / k, y / k)) << k << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(draw::shownAt(scene, big.width, big.height, k).pixels, big.pixels) << k;
        EXPECT_EQ(SharpScale::fitting(scene.width, scene.height, big.width, big.height)
                      .scaled(scene)
                      .pixels,
                  big.pixels)
            << k;
    }
}

// An edge between black and white, wherever it falls: sharp (at most one
// device pixel blends the two), black before it, white after it, and the
// white as wide as the scale makes it, to a pixel.
TEST(SharpScale, EdgesStaySharpWhereverTheyFall) {
    for (double scale : {1.25, 1.5, 1.75, 2.5}) {
        for (int edge = 1; edge < 9; ++edge) {
            PixelBuffer line(9, 1);
            for (int x = edge; x < 9; ++x) line.at(x, 0) = 0xFFFFFF;
            const int size = draw::devicePixelsFor(9, scale);
            const PixelBuffer big = SharpScale(9, 1, size, 1).scaled(line);
            int blended = 0;
            double white = 0;
            std::uint32_t last = 0;
            for (std::uint32_t p : big.pixels) {
                blended += p != 0 && p != 0xFFFFFF;
                white += (p & 0xFF) / 255.0;
                EXPECT_GE(p & 0xFF, last & 0xFF) << scale << " edge " << edge;
                last = p;
            }
            EXPECT_LE(blended, 1) << scale << " edge " << edge;
            EXPECT_NEAR(white, (9 - edge) * size / 9.0, 1.0) << scale << " edge " << edge;
        }
    }
}

// Smaller than its pixels (a small phone): every line of one pixel still
// shows, where a nearest pick would drop some.
TEST(SharpScale, ThinLinesSurviveWhenShownSmaller) {
    for (int line = 0; line < 12; ++line) {
        PixelBuffer picture(12, 12);
        for (int x = 0; x < 12; ++x) picture.at(x, line) = 0xFFFFFF;
        const PixelBuffer small = SharpScale(12, 12, 9, 9).scaled(picture);
        std::uint32_t brightest = 0;
        for (int y = 0; y < 9; ++y) brightest = std::max(brightest, small.at(4, y) & 0xFF);
        EXPECT_GE(brightest, 0x40u) << "the line at row " << line;
    }
}

// Drawing again only the device pixels that a change reaches gives the
// picture of a whole redraw: nothing stale is left at the edges.
TEST(SharpScale, RedrawingWhatAChangeReachesEqualsAWholeRedraw) {
    const PixelBuffer before = picture(render_test::climbingScene(120));
    core::Form moved = render_test::climbingScene(120);
    moved.ImageL().top -= 1;
    moved.ImageL().left += 1;
    const PixelBuffer after = picture(moved);
    Rect changed;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            if (before.at(x, y) != after.at(x, y)) changed = draw::unite(changed, Rect{x, y, 1, 1});
        }
    }
    ASSERT_FALSE(changed.empty());
    for (double scale : {1.25, 1.5, 1.75}) {
        const SharpScale s(before.width, before.height, draw::devicePixelsFor(before.width, scale),
                           draw::devicePixelsFor(before.height, scale));
        PixelBuffer shown = s.scaled(before);
        s.draw(after, s.reach(changed), shown);
        EXPECT_EQ(shown.pixels, s.scaled(after).pixels) << scale;
        // And it reaches little more than the change itself.
        const Rect reach = s.reach(changed);
        EXPECT_LE(reach.w, static_cast<int>(changed.w * scale) + 3) << scale;
        EXPECT_LE(reach.h, static_cast<int>(changed.h * scale) + 3) << scale;
    }
    // Beyond the picture nothing is reached.
    EXPECT_TRUE(SharpScale(10, 10, 15, 15).reach(Rect{20, 20, 5, 5}).empty());
}

}  // namespace
