// SPDX-License-Identifier: MIT
#pragma once
// The typefaces of the game, as glyphs built into the executable
// (assets/glyphs.h). The labels ask for the face of a component's font; the
// message boxes ask for the plain sans face.
#include "assets/glyphs.h"
#include "core/form.h"

namespace draw {

// The three faces. The labels' Times New Roman and MS Sans Serif are stood in
// for by the metric-compatible Liberation Serif and Liberation Sans:
// SerifItalic for Label1 (Times New Roman italic), SansBoldItalic for Label2 to
// Label4 (MS Sans Serif bold italic), Sans for the message boxes.
using assets::Typeface;

// The face that stands in for a label's font. Only the combinations
// the window uses have their own face; the others take the closest one.
Typeface typefaceFor(const core::Font& font);

// The game's glyphs of a face at `pixels` pixels to the em (a font height of
// -16 is 16 here), and those of a label's font. Throws std::runtime_error for
// a size the game has no glyphs for.
const assets::GlyphFace& glyphFace(Typeface face, int pixels);
inline const assets::GlyphFace& labelFace(const core::Font& font) {
    return glyphFace(typefaceFor(font), font.height);
}

}  // namespace draw
