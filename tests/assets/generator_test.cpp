// SPDX-License-Identifier: MIT
// Redrawing the pictures gives the committed files byte for byte: the drawing
// is deterministic (whatever the optimisation or sanitizers of this build),
// and nobody changed a drawing without redrawing the files. The desktop's
// icons are the window icon's drawing at each size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/bitmap.h"
#include "files.h"
#include "tools/draw_assets/drawings.h"

namespace {

namespace fs = std::filesystem;
using assets::Image;
using assets::rgb;

TEST(DrawAssets, RedrawsTheCommittedFilesExactly) {
    const fs::path out =
        fs::temp_directory_path() / ("wf_draw_assets_" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string command =
        std::string("\"") + WF_DRAW_ASSETS + "\" \"" + out.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (const char* name :
         {"background.bmp", "star.bmp", "emblem.bmp", "plane_left.bmp", "plane_right.bmp",
          "tree.bmp", "icon.ico", "icons/16x16.png", "icons/24x24.png", "icons/32x32.png",
          "icons/48x48.png", "icons/64x64.png", "icons/128x128.png", "icons/256x256.png",
          "icons/192x192.png", "icons/512x512.png"}) {
        SCOPED_TRACE(name);
        const auto drawn = assets_test::readFile((out / name).string());
        const auto kept = assets_test::committed(name);
        EXPECT_EQ(drawn.size(), kept.size());
        EXPECT_TRUE(drawn == kept) << "redraw with `make assets` and commit the files";
    }
    fs::remove_all(out);
}

// The glyphs drawn again from the fonts of this machine are the committed
// ones: nobody changed the glyph program without drawing them again, and the
// fonts and font libraries still draw them the same.
TEST(DrawGlyphs, RedrawsTheCommittedGlyphsExactly) {
    const fs::path out =
        fs::temp_directory_path() / ("wf_glyphs_" + std::to_string(::getpid()) + ".bin");
    const std::string command =
        std::string("\"") + WF_DRAW_GLYPHS + "\" \"" + out.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto drawn = assets_test::readFile(out.string());
    const auto kept = assets_test::committed("glyphs.bin");
    EXPECT_EQ(drawn.size(), kept.size());
    EXPECT_TRUE(drawn == kept) << "draw them again with `make assets` and commit assets/glyphs.bin";
    fs::remove(out);
}

std::uint32_t alphaOf(std::uint32_t pixel) {
    return pixel >> 24;
}

// At every size the corners are clear, and the star's centre, a turning point
// of the line and the trunk sit where the window icon has them, scaled, mostly
// opaque, and from 32 pixels up near their colours (the edges are soft).
TEST(DesktopIcons, KeepTheWindowIconsPartsAtEverySize) {
    std::vector<int> sizes(assets::draw::kDesktopIconSizes.begin(),
                           assets::draw::kDesktopIconSizes.end());
    sizes.insert(sizes.end(), assets::draw::kAppIconSizes.begin(),
                 assets::draw::kAppIconSizes.end());
    for (int size : sizes) {
        SCOPED_TRACE("size " + std::to_string(size));
        const Image icon = assets::draw::drawDesktopIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        for (int y : {0, size - 1})
            for (int x : {0, size - 1}) EXPECT_EQ(icon.at(x, y), 0u) << x << "," << y;

        struct Part {
            const char* what;
            double x, y;  // on the window icon's 32 x 32 grid
            std::uint32_t colour;
        };
        for (const Part& p : {Part{"star centre", 10.5, 2.5, rgb(255, 255, 255)},
                              Part{"turning point", 22.5, 15.5, rgb(0, 255, 0)},
                              Part{"trunk", 14.0, 29.5, rgb(255, 0, 0)}}) {
            SCOPED_TRACE(p.what);
            const std::uint32_t pixel =
                icon.at(static_cast<int>(p.x * size / 32), static_cast<int>(p.y * size / 32));
            EXPECT_GE(alphaOf(pixel), 191u);
            // Below 32 pixels the parts are smaller than a pixel and blend.
            if (size < 32) continue;
            for (int shift : {16, 8, 0}) {
                const int got = static_cast<int>((pixel >> shift) & 0xFF);
                const int expected = static_cast<int>((p.colour >> shift) & 0xFF);
                EXPECT_LE(std::abs(got - expected), 64) << "channel at bit " << shift;
            }
        }
    }
}

// The 32-pixel one is the window icon with soft edges: every pixel the window
// icon colours is painted, and every fully painted pixel lies at most one
// pixel from one the window icon colours.
TEST(DesktopIcons, AtThirtyTwoPixelsFollowTheWindowIcon) {
    const Image windowIcon = assets::decodeIco(assets_test::committed("icon.ico"));
    const Image icon = assets::draw::drawDesktopIcon(32);
    auto colouredNear = [&windowIcon](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (windowIcon.contains(x + dx, y + dy) && windowIcon.at(x + dx, y + dy) != 0)
                    return true;
        return false;
    };
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const std::uint32_t alpha = alphaOf(icon.at(x, y));
            if (windowIcon.at(x, y) != 0) {
                EXPECT_GT(alpha, 0u) << "pixel " << x << "," << y;
            }
            if (alpha == 255) {
                EXPECT_TRUE(colouredNear(x, y)) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST(DrawAssets, FailsWhenItCannotWrite) {
    const std::string command =
        std::string("\"") + WF_DRAW_ASSETS + "\" /nonexistent/directory > /dev/null 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
