// SPDX-License-Identifier: MIT
#include <cstddef>
#include <vector>

#include "assets/glyphs.h"

namespace embedded {
extern const unsigned char glyphs_bin[];
extern const std::size_t glyphs_bin_size;
}  // namespace embedded

namespace assets {

// Decodes the embedded glyph file once, on the first call, then scans the faces for an exact
// typeface and size match. A decoding error surfaces as std::runtime_error from that first call.
const GlyphFace* builtInFace(Typeface typeface, int pixels) {
    static const std::vector<GlyphFace> faces =
        decodeGlyphs({embedded::glyphs_bin, embedded::glyphs_bin_size});
    for (const GlyphFace& face : faces) {
        if (face.typeface == typeface && face.pixels == pixels) return &face;
    }
    return nullptr;
}

}  // namespace assets
