// SPDX-License-Identifier: MIT
#include "draw/fonts.h"

#include <stdexcept>
#include <string>

namespace draw {

using core::Face;
using core::Font;

Typeface typefaceFor(const Font& font) {
    // Times New Roman takes the serif italic face whatever its weight or slant.
    if (font.face == Face::TimesNewRoman) return Typeface::SerifItalic;
    // Any other face that is bold, italic or both shares the sans bold italic face.
    if (font.italic || font.bold) return Typeface::SansBoldItalic;
    return Typeface::Sans;
}

const assets::GlyphFace& glyphFace(Typeface face, int pixels) {
    const assets::GlyphFace* glyphs = assets::builtInFace(face, pixels);
    // A null pointer means no built-in glyphs at that size.
    if (glyphs == nullptr) {
        throw std::runtime_error("no glyphs for typeface " +
                                 std::to_string(static_cast<int>(face)) + " at " +
                                 std::to_string(pixels) + " pixels");
    }
    return *glyphs;
}

}  // namespace draw
