// SPDX-License-Identifier: MIT
// SDL's own scale of a window on a high-density screen (its device pixels
// per point): whole, the next lower whole one for a fractional one, never
// less than 1. The desktop's fractional scales come on top of it.
#include "platform/sdl/presenter.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

struct Screen {
    const char* what;
    int pixelsWide, pixelsHigh;  // the window's device pixels
    int scale;
};

TEST(PresenterTest, EveryPixelIsASquareOfWholeDevicePixels) {
    // The client area 622 x 541 as the window system counts it.
    constexpr Screen kScreens[] = {
        {"100 %", 622, 541, 1},
        {"125 %", 778, 677, 1},
        {"150 %", 933, 812, 1},
        {"200 %", 1244, 1082, 2},
        {"250 %", 1555, 1353, 2},
        {"300 %", 1866, 1623, 3},
        {"200 % wide, 100 % high", 1244, 541, 1},
        {"no pixels yet", 0, 0, 1},
    };
    for (const Screen& s : kScreens) {
        EXPECT_EQ(wholeScale(s.pixelsWide, s.pixelsHigh, 622, 541), s.scale) << s.what;
    }
    EXPECT_EQ(wholeScale(1244, 1082, 0, 0), 1) << "a window of no size";
}

}  // namespace
}  // namespace platform::sdl
