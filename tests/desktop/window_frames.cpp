// SPDX-License-Identifier: MIT
// window_frames WHAT WIDTH HEIGHT FILE.png: the picture a real window must
// show, drawn by the game's renderer from the game played headless, as a PNG
// file, for the window tests that run where the C++ harness cannot drive the
// game (the Windows build under Wine). WHAT is one of
//   start        the approach scene after the introduction box
//   pairs        the tree after the landing box (Left at once, fifteen errors)
//   intro-box    the introduction box's face (WIDTH: the screen's, HEIGHT unused)
//   landing-box  the landing box's face (likewise)
//   error-box    the error box of an F3 whose file cannot be written (likewise)
#include <cstdio>
#include <string>

#include "../render/png.h"
#include "../support/frames.h"
#include "scene/keys.h"
#include "scene/texts.h"

namespace texts = scene::texts;

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s WHAT WIDTH HEIGHT FILE.png\n", argv[0]);
        return 2;
    }
    const std::string what = argv[1];
    const int width = std::stoi(argv[2]);
    const int height = std::stoi(argv[3]);
    scene::PixelBuffer picture;
    if (what == "start" || what == "pairs") {
        harness::Play play;
        if (what == "pairs") play.press(scene::vk::Left, 60000);
        picture = harness::Painter(width, height).paint(play.now());
    } else if (what == "intro-box") {
        picture = harness::boxPicture(texts::kIntroduction, false, width).face;
    } else if (what == "landing-box") {
        picture = harness::boxPicture(texts::kLanding, false, width).face;
    } else if (what == "error-box") {
        picture = harness::boxPicture(texts::errorBoxText(texts::cannotCreate(texts::kSymbolFile)),
                                      true, width)
                      .face;
    } else {
        std::fprintf(stderr, "unknown picture %s\n", what.c_str());
        return 2;
    }
    if (!render_test::writePng(picture, argv[4])) {
        std::fprintf(stderr, "cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
