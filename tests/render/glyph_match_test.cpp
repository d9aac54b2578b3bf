// SPDX-License-Identifier: MIT
// The game's glyphs draw every text exactly as SDL_ttf drew it before: the
// same lines, widths and positions, the same coverage pixel for pixel. Every
// text the game can show is drawn both ways: each box text in every box
// width, the labels with their counts, the greeting, the error texts, the
// symbols, and every pair of characters of Windows-1252 in each face.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/cp1252.h"
#include "core/form.h"
#include "core/texts.h"
#include "draw/fonts.h"
#include "draw/message_box_face.h"
#include "draw/renderer.h"
#include "draw/text_layout.h"
#include "synthetic_pictures.h"
#include "ttf_reference.h"

namespace {

using core::Alignment;
using draw::Typeface;
namespace texts = core::texts;

struct Case {
    std::string what;
    Typeface face;
    int pixels;
    std::string text;  // Windows-1252
    int width;
    Alignment alignment;
    bool wordWrap;
    const char* label = nullptr;  // the label that shows it, for a whole frame
};

std::string cp1252Set() {
    std::string set;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte != 0x7F && core::cp1252CodePoint(static_cast<unsigned char>(byte)) != 0xFFFD) {
            set += static_cast<char>(byte);
        }
    }
    return set;
}

std::vector<Case> everyText() {
    std::vector<Case> cases;
    const core::Form form;
    const auto onLabel = [&](const char* name, std::string what, std::string text) {
        const core::Component& l = form.byName(name);
        cases.push_back({std::move(what), draw::typefaceFor(l.font), l.font.height, std::move(text),
                         l.width, l.alignment, l.wordWrap, name});
    };
    for (int errors = 0; errors <= 15; ++errors) {
        onLabel("Label1", "error count " + std::to_string(errors),
                std::string(texts::kErrors) + std::to_string(errors));
    }
    for (int helps = 0; helps <= 1000; ++helps) {
        onLabel("Label4", "help count " + std::to_string(helps),
                std::to_string(helps) + std::string(texts::kHelpPressed));
    }
    onLabel("Label4", "help hint", std::string(texts::kHelpHint));
    onLabel("Label4", "greeting", std::string(texts::kGreeting));
    for (const char* label : {"Label2", "Label3"}) {
        for (char s : std::string("123456789ABCDEFGHIJKLMNOPQRSTUVW")) {
            onLabel(label, std::string("symbol ") + s, std::string(1, s));
        }
    }

    // The message boxes: on the desktop six tenths of the screen (at least
    // 200 pixels) for the text, on the page the canvas less its margins.
    const std::string errorTexts[] = {texts::errorBoxText(texts::cannotCreate(texts::kSymbolFile)),
                                      texts::errorBoxText(texts::kUnknownError)};
    for (int screen : {512, 800, 1024, 1280, 1920, -1}) {
        for (bool errorIcon : {false, true}) {
            const draw::BoxStyle style{errorIcon};
            const int width =
                screen < 0
                    ? draw::BoxFace::textWidthWithin(core::Form::kClientWidth - 2 * 8 - 2, style)
                    : std::max(200, draw::BoxFace::textWidthWithin(screen * 6 / 10, style));
            const auto box = [&](std::string what, std::string_view text) {
                cases.push_back({what + " in a box " + std::to_string(width) + " wide",
                                 Typeface::Sans, draw::BoxFace::kTextPixels, std::string(text),
                                 width, Alignment::Left, true});
            };
            box("introduction", texts::kIntroduction);
            box("landing", texts::kLanding);
            for (const std::string& e : errorTexts) box("error", e);
            box("every character", cp1252Set());
        }
    }
    for (std::string_view caption :
         {texts::kBoxCaption, texts::kProgramName, std::string_view("OK")}) {
        cases.push_back({"caption " + std::string(caption), Typeface::Sans,
                         draw::BoxFace::kTextPixels, std::string(caption), 88, Alignment::Center,
                         false});
    }

    // Every ordered pair of characters, in each face: a line of the first
    // one alternating with all the others, both ways round.
    const std::string set = cp1252Set();
    for (auto [face, pixels] :
         {std::pair{Typeface::SerifItalic, 16}, std::pair{Typeface::SansBoldItalic, 16},
          std::pair{Typeface::Sans, draw::BoxFace::kTextPixels}}) {
        for (char a : set) {
            std::string line;
            for (char b : set) line += std::string{a, b};
            cases.push_back({"pairs of byte " + std::to_string(static_cast<unsigned char>(a)) +
                                 " in typeface " + std::to_string(static_cast<int>(face)),
                             face, pixels, line, 1 << 20, Alignment::Left, false});
        }
    }
    return cases;
}

// Counts the pixels of two coverages that differ, over the union of their bounds.
long long differentPixels(const draw::TextImage& a, const draw::TextImage& b, long long& all) {
    const draw::Rect u = draw::unite(a.bounds, b.bounds);
    const auto at = [](const draw::TextImage& i, int x, int y) -> int {
        if (!i.bounds.contains(x, y)) return 0;
        return i.alpha[static_cast<std::size_t>((y - i.bounds.y) * i.bounds.w + (x - i.bounds.x))];
    };
    long long differ = 0;
    for (int y = u.y; y < u.bottom(); ++y) {
        for (int x = u.x; x < u.right(); ++x) differ += at(a, x, y) != at(b, x, y);
    }
    all += u.area();
    return differ;
}

std::string describe(const draw::TextLayout& l) {
    std::string out = std::to_string(l.width) + "x" + std::to_string(l.height) + ":";
    for (const draw::TextLine& line : l.lines) {
        out += " [" + std::to_string(line.x) + "," + std::to_string(line.y) + " w" +
               std::to_string(line.width) + " \"" + line.text + "\"]";
    }
    return out;
}

TEST(GlyphMatch, EveryTextComesOutAsSdlTtfDrewIt) {
    reference::TtfFonts ttf;
    const render_test::SyntheticPictures pictures;
    draw::Renderer renderer(pictures);
    draw::PixelBuffer drawn(core::Form::kClientWidth, core::Form::kClientHeight);
    draw::PixelBuffer expected(drawn.width, drawn.height);
    long long texts = 0, differentLayouts = 0, pixels = 0, differ = 0;
    long long frames = 0, framePixels = 0, frameDiffer = 0;
    for (const Case& c : everyText()) {
        SCOPED_TRACE(c.what);
        const std::string utf8 = core::cp1252ToUtf8(c.text);
        const assets::GlyphFace& glyphs = draw::glyphFace(c.face, c.pixels);
        TTF_Font* font = ttf.get(c.face, c.pixels);
        const draw::TextLayout ours =
            draw::layoutText(glyphs, utf8, c.width, c.alignment, c.wordWrap);
        const draw::TextLayout theirs =
            reference::layoutText(font, utf8, c.width, c.alignment, c.wordWrap);
        ++texts;
        if (describe(ours) != describe(theirs)) {
            ADD_FAILURE() << "laid out\n  " << describe(ours) << "\nbut SDL_ttf\n  "
                          << describe(theirs);
            ++differentLayouts;
            continue;
        }
        const draw::TextImage ourImage = draw::renderText(glyphs, ours);
        const draw::TextImage theirImage = reference::renderText(font, theirs);
        const long long d = differentPixels(ourImage, theirImage, pixels);
        EXPECT_EQ(d, 0);
        EXPECT_EQ(ourImage.bounds, theirImage.bounds);
        differ += d;

        if (c.label == nullptr) continue;
        // The label's part of the window, as the renderer draws it, against
        // the label filled and the reference's text blended in.
        core::Form form;
        for (core::Component& k : form.components) k.visible = false;
        core::Component& label = form.byName(c.label);
        label.visible = true;
        label.caption = c.text;
        const draw::Rect box{label.left, label.top, label.width, label.height};
        renderer.draw(form.components, drawn, box);
        for (int y = box.y; y < box.bottom(); ++y) {
            for (int x = box.x; x < box.right(); ++x)
                expected.at(x, y) = draw::pixelOf(label.colour);
        }
        draw::blendText(expected, theirImage, label.left, label.top,
                        draw::pixelOf(label.font.colour), box);
        long long frameD = 0;
        for (int y = box.y; y < box.bottom(); ++y) {
            for (int x = box.x; x < box.right(); ++x) frameD += drawn.at(x, y) != expected.at(x, y);
        }
        EXPECT_EQ(frameD, 0);
        framePixels += box.area();
        frameDiffer += frameD;
        ++frames;
    }
    std::printf(
        "%lld texts, %lld laid out differently; %lld pixels of coverage compared, %lld "
        "different; %lld labels drawn, %lld pixels compared, %lld different\n",
        texts, differentLayouts, pixels, differ, frames, framePixels, frameDiffer);
}

}  // namespace
