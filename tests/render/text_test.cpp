// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/cp1252.h"
#include "core/texts.h"
#include "draw/fonts.h"
#include "draw/text_layout.h"

namespace {

using core::Alignment;
using draw::Typeface;

std::vector<std::string> textsOf(const draw::TextLayout& layout) {
    std::vector<std::string> texts;
    for (const draw::TextLine& line : layout.lines) texts.push_back(line.text);
    return texts;
}

int widthOf(const assets::GlyphFace& face, const std::string& text) {
    return draw::textWidth(face, text);
}

class TextTest : public testing::Test {
  protected:
    const assets::GlyphFace& sans = draw::glyphFace(Typeface::SansBoldItalic, 16);
};

TEST(Fonts, LabelsTakeTheMetricCompatibleFaces) {
    const struct {
        core::Font font;
        Typeface face;
    } cases[] = {
        {{core::Face::TimesNewRoman, 16, core::clWhite, false, true}, Typeface::SerifItalic},
        {{core::Face::MsSansSerif, 16, core::clWhite, true, true}, Typeface::SansBoldItalic},
        {{core::Face::MsSansSerif, 16, core::clGreen, true, true}, Typeface::SansBoldItalic},
        {{core::Face::MsSansSerif, 15, core::clWhite, false, false}, Typeface::Sans},
        // No label is bold and upright: it takes the bold face the game has.
        {{core::Face::MsSansSerif, 16, core::clWhite, true, false}, Typeface::SansBoldItalic},
    };
    for (const auto& c : cases) {
        const assets::GlyphFace& face = draw::labelFace(c.font);
        EXPECT_EQ(face.typeface, c.face);
        EXPECT_EQ(face.pixels, c.font.height);
    }
    // A size the game has no glyphs for is an error, not some other size.
    EXPECT_THROW(draw::glyphFace(Typeface::Sans, 12), std::runtime_error);
}

TEST(Fonts, TheSizeIsTheEmInPixels) {
    // A capital H is about 0.73 em tall in these faces: 11 to 12 pixels at a 16-pixel em,
    // where a size taken as points at 96 dpi would give about 15.
    for (auto [face, pixels] :
         {std::pair{Typeface::SerifItalic, 16}, std::pair{Typeface::SansBoldItalic, 16},
          std::pair{Typeface::Sans, 15}}) {
        const assets::Glyph& h = draw::glyphFace(face, pixels).glyph('H');
        EXPECT_GE(h.boxRows, pixels * 68 / 100);
        EXPECT_LE(h.boxRows, pixels * 78 / 100);
    }
}

// Every character of every text the game shows, of the numbers on its labels
// and of its symbols, has a glyph of its own in each face.
TEST(Fonts, GlyphsHoldEveryCharacterOfTheTexts) {
    std::vector<std::string> all(core::texts::kAll.begin(), core::texts::kAll.end());
    all.emplace_back("-0123456789");
    all.emplace_back("123456789ABCDEFGHIJKLMNOPQRSTUVW");
    for (Typeface face : {Typeface::SerifItalic, Typeface::SansBoldItalic, Typeface::Sans}) {
        const assets::GlyphFace& glyphs = draw::glyphFace(face, face == Typeface::Sans ? 15 : 16);
        for (const std::string& text : all) {
            for (char c : text) {
                if (c == '\n') continue;  // breaks the line, never drawn
                EXPECT_NE(glyphs.find(core::cp1252CodePoint(static_cast<unsigned char>(c))),
                          nullptr)
                    << "byte " << (static_cast<unsigned char>(c) + 0) << " of \"" << text
                    << "\" in typeface " << static_cast<int>(face);
            }
        }
    }
}

TEST_F(TextTest, WordWrapBreaksAtSpaces) {
    const int oneLine = widthOf(sans, "Frohe Weihnachten");
    const int twoWords = widthOf(sans, "Frohe Weihnachten w\xC3\xBCnscht");
    const struct {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Frohe Weihnachten", oneLine, {"Frohe Weihnachten"}},
        {"Frohe Weihnachten", oneLine - 1, {"Frohe", "Weihnachten"}},
        {"Frohe Weihnachten w\xC3\xBCnscht Tovald",
         twoWords - 1,
         {"Frohe Weihnachten", "w\xC3\xBCnscht Tovald"}},
        // The spaces at a break vanish; those before the first word stay.
        {" Frohe   Weihnachten  ", oneLine - 1, {" Frohe", "Weihnachten"}},
        {"", 100, {}},
        // Line feeds always break, and an empty line keeps its place.
        {"Frohe\nWeihnachten", 500, {"Frohe", "Weihnachten"}},
        {"Frohe\r\nWeihnachten\r\rTovald", 500, {"Frohe", "Weihnachten", "", "Tovald"}},
    };
    for (const auto& c : cases) {
        const draw::TextLayout layout =
            draw::layoutText(sans, c.text, c.width, Alignment::Left, true);
        EXPECT_EQ(textsOf(layout), c.lines) << '"' << c.text << "\" in " << c.width;
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            EXPECT_LE(layout.lines[i].width, c.width) << c.text;
            EXPECT_EQ(layout.lines[i].y, static_cast<int>(i) * sans.lineSkip);
        }
        EXPECT_EQ(layout.height, static_cast<int>(c.lines.size()) * sans.lineSkip);
    }
}

TEST_F(TextTest, WordWiderThanTheBoxBreaksBetweenCharacters) {
    const std::string word = "Weihnachtsb\xC3\xA4ume";
    const draw::TextLayout layout =
        draw::layoutText(sans, "ab " + word + " cd", 40, Alignment::Left, true);
    ASSERT_GE(layout.lines.size(), 4u);
    EXPECT_EQ(layout.lines.front().text, "ab");
    EXPECT_EQ(layout.lines.back().text, "cd");
    std::string joined;
    for (std::size_t i = 1; i + 1 < layout.lines.size(); ++i) {
        const draw::TextLine& line = layout.lines[i];
        EXPECT_LE(line.width, 40) << line.text;
        // Each piece is as long as fits: one more character would not.
        if (i + 2 < layout.lines.size()) {
            const std::string& next = layout.lines[i + 1].text;
            const std::size_t len = (static_cast<unsigned char>(next[0]) & 0x80) ? 2 : 1;
            EXPECT_GT(widthOf(sans, line.text + next.substr(0, len)), 40) << line.text;
        }
        joined += line.text;
    }
    EXPECT_EQ(joined, word) << "the ä is not split";

    // Even a box narrower than any character takes one character per line.
    EXPECT_EQ(textsOf(draw::layoutText(sans, "\xC3\xA4x", 1, Alignment::Left, true)),
              (std::vector<std::string>{"\xC3\xA4", "x"}));
}

TEST_F(TextTest, AlignmentAndSingleLine) {
    const std::string text = "Hilfe = Taste \"F2\"";
    const int width = widthOf(sans, text);
    const draw::TextLayout centred = draw::layoutText(sans, text, 137, Alignment::Center, true);
    ASSERT_EQ(centred.lines.size(), 1u);
    EXPECT_EQ(centred.lines[0].x, (137 - width) / 2);
    EXPECT_EQ(centred.width, width);

    EXPECT_EQ(draw::layoutText(sans, text, 137, Alignment::Left, true).lines[0].x, 0);

    // Without word wrap a line too wide for the box stays whole, centred over both edges.
    const draw::TextLayout single = draw::layoutText(sans, text, 40, Alignment::Center, false);
    ASSERT_EQ(single.lines.size(), 1u);
    EXPECT_EQ(single.lines[0].text, text);
    EXPECT_EQ(single.lines[0].x, (40 - width) / 2);
    EXPECT_LT(single.lines[0].x, 0);
}

// The rows of `image` that hold ink, as [first, last]; {-1, -1} if none.
std::pair<int, int> inkRows(const draw::TextImage& image) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.bounds.h; ++y) {
        for (int x = 0; x < image.bounds.w; ++x) {
            if (image.alpha[static_cast<std::size_t>(y * image.bounds.w + x)] > 128) {
                if (first < 0) first = y + image.bounds.y;
                last = y + image.bounds.y;
            }
        }
    }
    return {first, last};
}

TEST_F(TextTest, UmlautsHaveTheirDotsAboveTheLetter) {
    const assets::GlyphFace& serif = draw::glyphFace(Typeface::SerifItalic, 16);
    for (const assets::GlyphFace* face : {&sans, &serif}) {
        const assets::GlyphFace& font = *face;
        for (const auto& [plain, umlaut] :
             {std::pair{"u", "\xFC"}, std::pair{"a", "\xE4"}, std::pair{"o", "\xF6"}}) {
            const auto render = [&](const char* cp1252) {
                return draw::renderText(font, draw::layoutText(font, core::cp1252ToUtf8(cp1252), 50,
                                                               Alignment::Left, false));
            };
            const auto [plainTop, plainBottom] = inkRows(render(plain));
            const auto [umlautTop, umlautBottom] = inkRows(render(umlaut));
            ASSERT_GE(plainTop, 0);
            EXPECT_LE(umlautTop, plainTop - 2) << "the dots stand above the x-height";
            EXPECT_EQ(umlautBottom, plainBottom);
        }
        // The capital umlauts are glyphs of their own, not the stand-in box.
        const draw::TextImage upper = draw::renderText(
            font, draw::layoutText(font, core::cp1252ToUtf8("\xC4"), 50, Alignment::Left, false));
        const draw::TextImage plainUpper =
            draw::renderText(font, draw::layoutText(font, "A", 50, Alignment::Left, false));
        EXPECT_LT(inkRows(upper).first, inkRows(plainUpper).first);
    }
}

// A character the glyphs lack comes out as the face's stand-in, an empty box
// with ink on its edges, in its place in the line, never as nothing.
TEST_F(TextTest, MissingCharactersShowAsAnEmptyBox) {
    const assets::Glyph& box = sans.standIn;
    for (const char* missing : {"\xE4\xB8\x80", "\t", "\xEF\xBF\xBD", "\xF0\x9F\x8E\x84", "\xFF"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(missing)));
        const std::string text = std::string("a") + missing + "a";
        EXPECT_EQ(widthOf(sans, text), widthOf(sans, "aa") + box.advance / 64);
        const draw::TextImage image =
            draw::renderText(sans, draw::layoutText(sans, text, 200, Alignment::Left, false));
        const draw::TextImage without =
            draw::renderText(sans, draw::layoutText(sans, "aa", 200, Alignment::Left, false));
        long long ink = 0, inkWithout = 0;
        for (std::uint8_t a : image.alpha) ink += a;
        for (std::uint8_t a : without.alpha) inkWithout += a;
        // The box's outline: at least its height twice in full ink.
        EXPECT_GE(ink - inkWithout, 2LL * 255 * (box.rows - 2));
    }
}

TEST_F(TextTest, DrawnTextBlendsInItsColourInsideTheClipOnly) {
    const draw::TextLayout layout = draw::layoutText(sans, "WWWW", 200, Alignment::Left, false);
    draw::PixelBuffer target(100, 30, 0x00102030);
    const draw::Rect clip{5, 0, 30, 30};
    draw::drawText(target, sans, layout, 0, 2, 0x00FF8000, clip);

    int full = 0;
    int partial = 0;
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            const std::uint32_t p = target.at(x, y);
            if (!clip.contains(x, y)) {
                ASSERT_EQ(p, 0x00102030u) << "outside the clip at " << x << ',' << y;
            } else if (p == 0x00FF8000) {
                ++full;
            } else if (p != 0x00102030) {
                ++partial;
                // Between the text colour and the background, channel by channel.
                EXPECT_GE((p >> 16) & 0xFF, 0x10u);
                EXPECT_LE(p & 0xFF, 0x30u);
            }
        }
    }
    EXPECT_GT(full, 20);
    EXPECT_GT(partial, 5) << "anti-aliased edges";
}

}  // namespace
