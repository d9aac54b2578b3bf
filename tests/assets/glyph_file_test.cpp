// SPDX-License-Identifier: MIT
// The glyph file: what the glyph program writes reads back the same, a face
// finds its glyphs and kerning, and damaged files are refused without a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/glyphs.h"

namespace {

using assets::Glyph;
using assets::GlyphFace;

Glyph glyph(char32_t c, int width, int rows) {
    Glyph g;
    g.codePoint = c;
    g.advance = 64 * width + 5;
    g.boxLeft = -1;
    g.boxTop = 12;
    g.boxWidth = static_cast<std::uint16_t>(width);
    g.boxRows = static_cast<std::uint16_t>(rows);
    g.left = -1;
    g.top = 12;
    g.width = static_cast<std::uint16_t>(width);
    g.rows = static_cast<std::uint16_t>(rows);
    // Coverage gets exactly width * rows bytes, as many as the box holds; i * 37 wraps at 256, so
    // i = 7 stores 3.
    for (int i = 0; i < width * rows; ++i) g.coverage.push_back(static_cast<std::uint8_t>(i * 37));
    return g;
}

// Glyphs are listed in ascending code point order and kerning pairs in ascending (first, second)
// order, the order the decoder accepts. The sans copy keeps the glyphs but clears the kerning, so
// both a filled and an empty table are round-tripped.
std::vector<GlyphFace> sample() {
    GlyphFace serif;
    serif.typeface = assets::Typeface::SerifItalic;
    serif.pixels = 16;
    serif.ascent = 15;
    serif.height = 19;
    serif.lineSkip = 19;
    serif.standIn = glyph(0, 5, 9);
    serif.glyphs = {glyph(' ', 0, 0), glyph('A', 7, 11), glyph('V', 6, 11), glyph(0xAD, 0, 0),
                    glyph(0x20AC, 8, 11)};
    serif.glyphs[3].kernedAcross = true;
    serif.kerning = {{'A', 'V', -70}, {'V', 'A', -64}, {'V', 0x20AC, 3}};
    GlyphFace sans = serif;
    sans.typeface = assets::Typeface::Sans;
    sans.pixels = 15;
    sans.kerning.clear();
    return {serif, sans};
}

TEST(GlyphFile, RoundTripsFacesGlyphsAndKerning) {
    const std::vector<GlyphFace> faces = sample();
    EXPECT_EQ(assets::decodeGlyphs(assets::encodeGlyphs(faces)), faces);
}

TEST(GlyphFile, FaceFindsGlyphsKerningAndItsStandIn) {
    const GlyphFace face = sample()[0];
    ASSERT_NE(face.find(0x20AC), nullptr);
    EXPECT_EQ(face.find(0x20AC)->codePoint, 0x20ACu);
    EXPECT_EQ(face.find('B'), nullptr);
    // Comparing addresses shows that glyph() hands back the face's own standIn object when find()
    // gives null.
    EXPECT_EQ(&face.glyph('B'), &face.standIn);
    EXPECT_EQ(face.kern('A', 'V'), -70);
    EXPECT_EQ(face.kern('V', 'A'), -64);
    EXPECT_EQ(face.kern('V', 0x20AC), 3);
    // Pairs are ordered, so ('V', 'A') is found apart from ('A', 'V'), and any pair absent from
    // the table gives 0.
    EXPECT_EQ(face.kern('A', 'A'), 0);
    EXPECT_EQ(face.kern('V', 'B'), 0);
}

TEST(GlyphFile, RefusesWhatItCannotHold) {
    std::vector<GlyphFace> faces = sample();
    // Dropping one byte leaves 76 coverage bytes for a 7 by 11 box, which encoding must refuse.
    faces[0].glyphs[1].coverage.pop_back();
    EXPECT_THROW(assets::encodeGlyphs(faces), std::invalid_argument);
    faces = sample();
    faces[0].glyphs[1].codePoint = 0x1F384;
    EXPECT_THROW(assets::encodeGlyphs(faces), std::invalid_argument);
}

TEST(GlyphFile, EveryTruncationAndTrailingByteIsRefused) {
    const std::vector<std::uint8_t> bytes = assets::encodeGlyphs(sample());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        // Every prefix from empty up to one byte short must fail, and so must the file with one
        // extra byte, so only the exact length decodes.
        EXPECT_THROW(assets::decodeGlyphs({bytes.data(), n}), std::runtime_error) << n;
    }
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_THROW(assets::decodeGlyphs(longer), std::runtime_error);
}

TEST(GlyphFile, InconsistentFilesAreRefused) {
    const auto refused = [](std::vector<GlyphFace> faces) {
        // invalid_argument is not a runtime_error, so each case also requires encodeGlyphs to
        // write these faces and only decodeGlyphs to refuse them.
        EXPECT_THROW(assets::decodeGlyphs(assets::encodeGlyphs(faces)), std::runtime_error);
    };
    std::vector<GlyphFace> faces = sample();
    std::swap(faces[0].glyphs[1], faces[0].glyphs[2]);
    refused(faces);
    faces = sample();
    faces[0].glyphs[2].codePoint = 'A';  // twice
    refused(faces);
    faces = sample();
    std::swap(faces[0].kerning[0], faces[0].kerning[1]);
    refused(faces);
    faces = sample();
    // A stored pair with zero adjustment is refused, just as kern() reports 0 for pairs it lacks.
    faces[0].kerning[1].adjustment = 0;
    refused(faces);

    std::vector<std::uint8_t> bytes = assets::encodeGlyphs(sample());
    bytes[0] = 'X';
    EXPECT_THROW(assets::decodeGlyphs(bytes), std::runtime_error);
    bytes = assets::encodeGlyphs(sample());
    bytes[8] = 2;  // version
    EXPECT_THROW(assets::decodeGlyphs(bytes), std::runtime_error);
    bytes = assets::encodeGlyphs(sample());
    bytes[12] = 7;  // the first face's typeface
    EXPECT_THROW(assets::decodeGlyphs(bytes), std::runtime_error);
}

TEST(GlyphFile, GarbledBytesNeverReadOutOfBounds) {
    // Every byte of the file changed in turn: decoding either succeeds or
    // throws; the sanitizers watch every read.
    const std::vector<std::uint8_t> bytes = assets::encodeGlyphs(sample());
    // Three values at every offset give 3 * size decodes; only runtime_error is caught, so any
    // other exception fails the test.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (std::uint8_t v : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
            std::vector<std::uint8_t> garbled = bytes;
            garbled[i] = v;
            try {
                assets::decodeGlyphs(garbled);
            } catch (const std::runtime_error&) {
            }
        }
    }
}

// Lookup matches typeface and size together: Sans exists at 15 pixels, yet asking for it at 16
// returns null.
TEST(BuiltInGlyphs, HoldTheThreeFacesOfTheWindow) {
    for (auto [face, pixels] :
         {std::pair{assets::Typeface::SerifItalic, 16},
          std::pair{assets::Typeface::SansBoldItalic, 16}, std::pair{assets::Typeface::Sans, 15}}) {
        const GlyphFace* glyphs = assets::builtInFace(face, pixels);
        ASSERT_NE(glyphs, nullptr);
        EXPECT_EQ(glyphs->pixels, pixels);
        // The stand-in is the font's box: ink on its edges, none inside.
        const Glyph& box = glyphs->standIn;
        ASSERT_GT(box.width, 4);
        ASSERT_GT(box.rows, 4);
        int edge = 0;
        for (int x = 0; x < box.width; ++x) edge = std::max<int>(edge, box.coverage[x]);
        EXPECT_GT(edge, 128);
    }
    EXPECT_EQ(assets::builtInFace(assets::Typeface::Sans, 16), nullptr);
}

}  // namespace
