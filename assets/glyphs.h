// SPDX-License-Identifier: MIT
#pragma once
// The glyphs the game draws its text with: for each face and size the window
// uses, every character of Windows-1252 as anti-aliased coverage, with the
// advances and kerning of the shaped text. The glyph program in tools/ draws
// them once from the Liberation fonts (FreeType and HarfBuzz); the file is
// committed as assets/glyphs.bin and built into the game, which decodes it on
// first use and needs no font library.
//
// Positions and advances are in 26.6 fixed point (64 to the pixel), as the
// font libraries give them; bitmaps and boxes are in whole pixels, relative to
// the pen position on the baseline (y upwards for `top`).
#include <cstdint>
#include <span>
#include <vector>

namespace assets {

// The three faces: Liberation Serif Italic (for Times New Roman italic),
// Liberation Sans Bold Italic (for MS Sans Serif bold italic) and Liberation
// Sans (the message boxes).
enum class Typeface : std::uint8_t { SerifItalic = 0, SansBoldItalic = 1, Sans = 2 };

struct Glyph {
    char32_t codePoint = 0;
    std::int32_t advance = 0;  // 26.6
    // Left out when neighbours are kerned: the kerning of the characters on
    // either side applies across it (the soft hyphen).
    bool kernedAcross = false;
    // The box the font library counts when it measures a line; not always
    // the bitmap's (a blank glyph may have a box of its own).
    std::int16_t boxLeft = 0;
    std::int16_t boxTop = 0;
    std::uint16_t boxWidth = 0;
    std::uint16_t boxRows = 0;
    // The coverage, one byte per pixel, row by row, `left` right of and `top`
    // above the pen position.
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::uint16_t width = 0;
    std::uint16_t rows = 0;
    std::vector<std::uint8_t> coverage;

    bool operator==(const Glyph&) const = default;
};

struct KernPair {
    char32_t first = 0;
    char32_t second = 0;
    std::int32_t adjustment = 0;  // 26.6, added to the first character's advance

    bool operator==(const KernPair&) const = default;
};

struct GlyphFace {
    Typeface typeface = Typeface::Sans;
    int pixels = 0;    // the em in pixels
    int ascent = 0;    // pixels above the baseline
    int height = 0;    // the height of a line's bitmap, ascent to descent
    int lineSkip = 0;  // from one line's top to the next
    // Drawn for a character the glyphs lack: the font's own empty box.
    Glyph standIn;
    std::vector<Glyph> glyphs;      // sorted by code point
    std::vector<KernPair> kerning;  // sorted by first, then second; no zero adjustments

    // The glyph of `c`, or nullptr when the face lacks it.
    const Glyph* find(char32_t c) const;
    // The glyph of `c`, or the stand-in.
    const Glyph& glyph(char32_t c) const;
    // The adjustment between `first` and `second` (26.6), 0 for most pairs.
    std::int32_t kern(char32_t first, char32_t second) const;

    bool operator==(const GlyphFace&) const = default;
};

// The file: "WFGLYPHS", a version, the faces. Written by the glyph program;
// decoding accepts exactly what encoding writes and throws std::runtime_error
// on anything truncated or inconsistent, without reading outside the bytes.
std::vector<std::uint8_t> encodeGlyphs(const std::vector<GlyphFace>& faces);
std::vector<GlyphFace> decodeGlyphs(std::span<const std::uint8_t> bytes);

// The face built into the game, decoded on first use; nullptr if the game
// has no glyphs for this face at this size. Not thread-safe: the game calls
// it from the window's thread only.
const GlyphFace* builtInFace(Typeface typeface, int pixels);

}  // namespace assets
