// SPDX-License-Identifier: MIT
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "assets/glyphs.h"

namespace assets {
namespace {

// Every file starts with these bytes and this version; decodeGlyphs refuses anything else.
constexpr std::string_view kMagic = "WFGLYPHS";
constexpr std::uint16_t kVersion = 1;

// --- Writing -------------------------------------------------------------

class Writer {
  public:
    void bytes(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }
    void u8(unsigned v, const char* what) { put(v, 1, 0, 0xFF, what); }
    void u16(long long v, const char* what) { put(v, 2, 0, 0xFFFF, what); }
    void i16(long long v, const char* what) { put(v, 2, -0x8000, 0x7FFF, what); }
    void u32(long long v, const char* what) { put(v, 4, 0, 0xFFFFFFFFLL, what); }
    std::vector<std::uint8_t> take() { return std::move(out_); }
    void append(const std::vector<std::uint8_t>& b) { out_.insert(out_.end(), b.begin(), b.end()); }

  private:
    // Range-checks against the field's width, then writes low byte first. For example, i16 of -1
    // writes 0xFF 0xFF. The what argument names the field in the error message.
    void put(long long v, int size, long long min, long long max, const char* what) {
        if (v < min || v > max) {
            throw std::invalid_argument(std::string("glyph file: ") + what +
                                        " out of range: " + std::to_string(v));
        }
        const auto u = static_cast<unsigned long long>(v);
        for (int i = 0; i < size; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    std::vector<std::uint8_t> out_;
};

// The 21 fixed bytes per glyph come in an order that readGlyph must mirror exactly. Code points
// are stored in 16 bits, so any above 0xFFFF throw here.
void writeGlyph(Writer& w, const Glyph& g) {
    w.u16(g.codePoint, "code point");
    w.u8(g.kernedAcross ? 1 : 0, "flags");
    w.i16(g.advance, "advance");
    w.i16(g.boxLeft, "box left");
    w.i16(g.boxTop, "box top");
    w.u16(g.boxWidth, "box width");
    w.u16(g.boxRows, "box rows");
    w.i16(g.left, "left");
    w.i16(g.top, "top");
    w.u16(g.width, "width");
    w.u16(g.rows, "rows");
    // The coverage length is not stored; the reader derives it from width * rows, so the two must
    // agree.
    if (g.coverage.size() != static_cast<std::size_t>(g.width) * g.rows) {
        throw std::invalid_argument("glyph file: coverage of U+" + std::to_string(g.codePoint) +
                                    " does not fill its bitmap");
    }
    w.append(g.coverage);
}

// --- Reading -------------------------------------------------------------

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::span<const std::uint8_t> take(std::size_t n) {
        // Compares with the remaining length. pos_ never passes the end, so the subtraction cannot
        // wrap.
        if (n > bytes_.size() - pos_) throw std::runtime_error("glyph file: truncated");
        const auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    unsigned u8() { return take(1)[0]; }
    unsigned u16() {
        const auto s = take(2);
        return static_cast<unsigned>(s[0] | (s[1] << 8));
    }
    // The int16_t cast restores the sign: 0xFFFF becomes -1.
    int i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32() {
        const auto s = take(4);
        return static_cast<std::uint32_t>(s[0]) | (static_cast<std::uint32_t>(s[1]) << 8) |
               (static_cast<std::uint32_t>(s[2]) << 16) | (static_cast<std::uint32_t>(s[3]) << 24);
    }
    bool atEnd() const { return pos_ == bytes_.size(); }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

Glyph readGlyph(Reader& r) {
    Glyph g;
    g.codePoint = r.u16();
    const unsigned flags = r.u8();
    // Only 0 and 1 are defined, so any other value marks a damaged file.
    if (flags > 1) throw std::runtime_error("glyph file: unknown glyph flags");
    g.kernedAcross = flags == 1;
    g.advance = r.i16();
    g.boxLeft = static_cast<std::int16_t>(r.i16());
    g.boxTop = static_cast<std::int16_t>(r.i16());
    g.boxWidth = static_cast<std::uint16_t>(r.u16());
    g.boxRows = static_cast<std::uint16_t>(r.u16());
    g.left = static_cast<std::int16_t>(r.i16());
    g.top = static_cast<std::int16_t>(r.i16());
    g.width = static_cast<std::uint16_t>(r.u16());
    g.rows = static_cast<std::uint16_t>(r.u16());
    // Up to 65535 * 65535 bytes may be asked for; take refuses whatever exceeds the data.
    const auto coverage = r.take(static_cast<std::size_t>(g.width) * g.rows);
    g.coverage.assign(coverage.begin(), coverage.end());
    return g;
}

// Lexicographic order on first and then second, used both to search the kerning and to check its
// order.
bool kernBefore(const KernPair& a, char32_t first, char32_t second) {
    return a.first < first || (a.first == first && a.second < second);
}

}  // namespace

// Binary search, which relies on glyphs being sorted by code point as decodeGlyphs enforces.
const Glyph* GlyphFace::find(char32_t c) const {
    const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), c,
                                     [](const Glyph& g, char32_t v) { return g.codePoint < v; });
    return it != glyphs.end() && it->codePoint == c ? &*it : nullptr;
}

const Glyph& GlyphFace::glyph(char32_t c) const {
    const Glyph* g = find(c);
    return g != nullptr ? *g : standIn;
}

// Binary search over the sorted pairs; a pair that is not stored counts as 0.
std::int32_t GlyphFace::kern(char32_t first, char32_t second) const {
    const auto it = std::lower_bound(kerning.begin(), kerning.end(), std::pair(first, second),
                                     [](const KernPair& p, const std::pair<char32_t, char32_t>& v) {
                                         return kernBefore(p, v.first, v.second);
                                     });
    return it != kerning.end() && it->first == first && it->second == second ? it->adjustment : 0;
}

std::vector<std::uint8_t> encodeGlyphs(const std::vector<GlyphFace>& faces) {
    Writer w;
    w.bytes(kMagic);
    w.u16(kVersion, "version");
    w.u16(static_cast<long long>(faces.size()), "face count");
    for (const GlyphFace& f : faces) {
        w.u8(static_cast<unsigned>(f.typeface), "typeface");
        w.u8(static_cast<unsigned>(f.pixels), "pixels");
        w.i16(f.ascent, "ascent");
        w.i16(f.height, "height");
        w.i16(f.lineSkip, "line skip");
        writeGlyph(w, f.standIn);
        w.u16(static_cast<long long>(f.glyphs.size()), "glyph count");
        for (const Glyph& g : f.glyphs) writeGlyph(w, g);
        w.u32(static_cast<long long>(f.kerning.size()), "kerning count");
        for (const KernPair& k : f.kerning) {
            w.u16(k.first, "kerning's first");
            w.u16(k.second, "kerning's second");
            w.i16(k.adjustment, "kerning");
        }
    }
    return w.take();
}

std::vector<GlyphFace> decodeGlyphs(std::span<const std::uint8_t> bytes) {
    Reader r(bytes);
    const auto magic = r.take(kMagic.size());
    if (!std::equal(magic.begin(), magic.end(), kMagic.begin())) {
        throw std::runtime_error("glyph file: not a glyph file");
    }
    if (r.u16() != kVersion) throw std::runtime_error("glyph file: unknown version");
    // The face count is at most 65535 because it is read from 16 bits.
    std::vector<GlyphFace> faces(r.u16());
    for (GlyphFace& f : faces) {
        const unsigned typeface = r.u8();
        // Values above Sans (2) are not members of the enum.
        if (typeface > static_cast<unsigned>(Typeface::Sans)) {
            throw std::runtime_error("glyph file: unknown typeface");
        }
        f.typeface = static_cast<Typeface>(typeface);
        f.pixels = static_cast<int>(r.u8());
        f.ascent = r.i16();
        f.height = r.i16();
        f.lineSkip = r.i16();
        f.standIn = readGlyph(r);
        f.glyphs.resize(r.u16());
        for (std::size_t i = 0; i < f.glyphs.size(); ++i) {
            f.glyphs[i] = readGlyph(r);
            // Code points must strictly increase, so duplicates are refused as well; find depends
            // on this order.
            if (i > 0 && f.glyphs[i - 1].codePoint >= f.glyphs[i].codePoint) {
                throw std::runtime_error("glyph file: glyphs out of order");
            }
        }
        const std::uint32_t pairs = r.u32();
        // Each pair takes six bytes: a count beyond what is left is a lie.
        if (pairs > bytes.size() / 6) throw std::runtime_error("glyph file: truncated");
        f.kerning.resize(pairs);
        for (std::size_t i = 0; i < f.kerning.size(); ++i) {
            KernPair& k = f.kerning[i];
            k.first = r.u16();
            k.second = r.u16();
            k.adjustment = r.i16();
            // Zero adjustments are refused because an absent pair already means 0 in kern.
            if (k.adjustment == 0) throw std::runtime_error("glyph file: empty kerning pair");
            if (i > 0 && !kernBefore(f.kerning[i - 1], k.first, k.second)) {
                throw std::runtime_error("glyph file: kerning out of order");
            }
        }
    }
    // The file must end exactly after the last face.
    if (!r.atEnd()) throw std::runtime_error("glyph file: bytes after the last face");
    return faces;
}

}  // namespace assets
