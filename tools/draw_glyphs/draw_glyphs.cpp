// SPDX-License-Identifier: MIT
// Draws the glyphs of the game's text and writes them into one file, which is
// committed as assets/glyphs.bin:
//   draw_glyphs assets/glyphs.bin [font folder]
//
// For each face and size the window uses, every character of Windows-1252 is
// shaped with HarfBuzz and drawn with FreeType exactly as the game drew its
// text at run time before (SDL_ttf 2.20 over FreeType and HarfBuzz): the
// size at 72 dots per inch, the fonts' own hinting (FreeType's default load
// flags, the same for HarfBuzz's advances), 256 levels of grey. What shaping
// a whole line gives is then the sum of the single characters' advances and
// one adjustment per pair of neighbours; the program checks that this holds
// for every pair, for the characters kerned across, and for the game's texts,
// and fails where it does not.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assets/glyphs.h"
#include "core/cp1252.h"
#include "core/texts.h"

namespace {

using assets::Glyph;
using assets::GlyphFace;
using assets::KernPair;
using assets::Typeface;

// FreeType's 26.6 rounding, as SDL_ttf spells it.
int ftFloor(long x) {
    return static_cast<int>((x & -64) / 64);
}
int ftCeil(long x) {
    return ftFloor(x + 63);
}

// A character no face has: shaping gives the font's empty box for it.
constexpr char32_t kMissing = 0xFFFD;

struct FaceSource {
    Typeface typeface;
    const char* file;
    int pixels;
};

// The faces and sizes of the window: Label1, Label2 to Label4, the message boxes.
constexpr FaceSource kFaces[] = {
    {Typeface::SerifItalic, "LiberationSerif-Italic.ttf", 16},
    {Typeface::SansBoldItalic, "LiberationSans-BoldItalic.ttf", 16},
    {Typeface::Sans, "LiberationSans-Regular.ttf", 15},
};

std::string utf8Of(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string nameOf(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

std::string nameOf(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) out += (out.empty() ? "" : " ") + nameOf(c);
    return out;
}

// Every character of Windows-1252 but the controls.
std::u32string windows1252() {
    std::u32string set;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte == 0x7F) continue;
        const char32_t c = core::cp1252CodePoint(static_cast<unsigned char>(byte));
        if (c != kMissing) set += c;
    }
    return set;
}

struct Shaped {
    unsigned glyph;
    int advance;  // 26.6
};

// One face opened the way SDL_ttf opens it, shaping the way it shapes.
class Font {
  public:
    Font(FT_Library library, const std::string& path, int pixels) {
        if (FT_New_Face(library, path.c_str(), 0, &face_) != 0) {
            throw std::runtime_error("cannot open " + path);
        }
        // The UCS-4 map if there is one, else the first Unicode one.
        FT_CharMap found = nullptr;
        for (int i = 0; i < face_->num_charmaps && !found; ++i) {
            const FT_CharMap m = face_->charmaps[i];
            if (m->platform_id == 3 && m->encoding_id == 10) found = m;
        }
        for (int i = 0; i < face_->num_charmaps && !found; ++i) {
            const FT_CharMap m = face_->charmaps[i];
            if ((m->platform_id == 3 && (m->encoding_id == 1 || m->encoding_id == 0)) ||
                (m->platform_id == 2 && m->encoding_id == 1) || m->platform_id == 0) {
                found = m;
            }
        }
        if (found) FT_Set_Charmap(face_, found);
        font_ = hb_ft_font_create(face_, nullptr);
        // HarfBuzz's advances hinted as the outlines are.
        hb_ft_font_set_load_flags(font_, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
        if (FT_Set_Char_Size(face_, 0, pixels * 64, 0, 0) != 0) {
            throw std::runtime_error("cannot size " + path);
        }
        hb_ft_font_changed(font_);
    }
    ~Font() {
        hb_font_destroy(font_);
        FT_Done_Face(face_);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    FT_Face face() const { return face_; }

    // The glyphs of a line and the advance of each, kerning included. Throws
    // where shaping moves a glyph off the line or merges characters.
    std::vector<Shaped> shape(const std::u32string& text) const {
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
        const std::string utf8 = utf8Of(text);
        hb_buffer_add_utf8(buffer, utf8.c_str(), -1, 0, -1);
        hb_shape(font_, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        std::vector<Shaped> out;
        bool offLine = false;
        for (unsigned i = 0; i < count; ++i) {
            out.push_back({info[i].codepoint, pos[i].x_advance});
            offLine |= pos[i].x_offset != 0 || pos[i].y_offset != 0 || pos[i].y_advance != 0;
        }
        hb_buffer_destroy(buffer);
        if (out.size() != text.size() || offLine) {
            throw std::runtime_error("shaping " + nameOf(text) +
                                     " does more than advance and kern one glyph per character");
        }
        return out;
    }

  private:
    FT_Face face_ = nullptr;
    hb_font_t* font_ = nullptr;
};

// The glyph's box as SDL_ttf measures it and its coverage as it draws it.
Glyph draw(const Font& font, unsigned index, char32_t c, int advance) {
    FT_Face face = font.face();
    Glyph g;
    g.codePoint = c;
    g.advance = advance;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
        throw std::runtime_error("cannot load the glyph of " + nameOf(c));
    }
    FT_GlyphSlot slot = face->glyph;
    int left = slot->bitmap_left, top = slot->bitmap_top;
    int width = static_cast<int>(slot->bitmap.width), rows = static_cast<int>(slot->bitmap.rows);
    if (left == 0 && top == 0 && width == 0 && rows == 0) {
        // Older FreeType left these empty; the outline's metrics say the same.
        const FT_Glyph_Metrics& m = slot->metrics;
        const int minX = ftFloor(m.horiBearingX);
        const int maxX = ftCeil(m.horiBearingX + m.width);
        const int maxY = ftFloor(m.horiBearingY);
        const int minY = maxY - ftCeil(m.height);
        left = minX;
        top = maxY;
        rows = maxY - minY;
        width = maxX - minX;
    }
    g.boxLeft = static_cast<std::int16_t>(left);
    g.boxTop = static_cast<std::int16_t>(top);
    g.boxWidth = static_cast<std::uint16_t>(width);
    g.boxRows = static_cast<std::uint16_t>(rows);

    // Drawn text loads with colour allowed; the fonts have none, so this is
    // the same outline.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_COLOR) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        throw std::runtime_error("cannot draw the glyph of " + nameOf(c));
    }
    slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        throw std::runtime_error("the glyph of " + nameOf(c) + " is not a grey map");
    }
    g.left = static_cast<std::int16_t>(slot->bitmap_left);
    g.top = static_cast<std::int16_t>(slot->bitmap_top);
    g.width = static_cast<std::uint16_t>(bitmap.width);
    // A bitmap without columns draws no rows either.
    g.rows = static_cast<std::uint16_t>(bitmap.width == 0 ? 0 : bitmap.rows);
    for (unsigned y = 0; y < g.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        g.coverage.insert(g.coverage.end(), row, row + g.width);
    }
    return g;
}

// Where the glyphs' sum puts each glyph of a line (26.6), as the game
// computes it; the last entry is the line's whole advance. A glyph's advance
// takes the kerning with the next character that is not kerned across.
std::vector<int> positions(const GlyphFace& face, const std::u32string& text) {
    std::vector<int> out;
    int x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = face.glyph(text[i]);
        out.push_back(x);
        x += g.advance;
        if (g.kernedAcross) continue;
        std::size_t next = i + 1;
        while (next < text.size() && face.glyph(text[next]).kernedAcross) ++next;
        if (next < text.size()) x += face.kern(text[i], text[next]);
    }
    out.push_back(x);
    return out;
}

// Compares the sum with HarfBuzz for one line.
void check(const Font& font, const GlyphFace& face, const std::u32string& text,
           const std::map<char32_t, unsigned>& glyphIndex) {
    const std::vector<Shaped> shaped = font.shape(text);
    const std::vector<int> expected = positions(face, text);
    int x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto it = glyphIndex.find(text[i]);
        const bool sameGlyph = it != glyphIndex.end() ? shaped[i].glyph == it->second
                                                      : shaped[i].glyph == glyphIndex.at(kMissing);
        if (!sameGlyph || x != expected[i]) {
            throw std::runtime_error("the glyphs do not add up to the shaped line " + nameOf(text) +
                                     " at character " + std::to_string(i) + ": shaped at " +
                                     std::to_string(x) + ", summed at " +
                                     std::to_string(expected[i]));
        }
        x += shaped[i].advance;
    }
    if (x != expected.back()) {
        throw std::runtime_error("the glyphs do not add up to the width of " + nameOf(text));
    }
}

std::u32string fromCp1252(std::string_view text) {
    std::u32string out;
    for (char ch : text) {
        if (ch == '\n') continue;
        out += core::cp1252CodePoint(static_cast<unsigned char>(ch));
    }
    return out;
}

GlyphFace makeFace(FT_Library library, const std::string& folder, const FaceSource& source) {
    const Font font(library, folder + "/" + source.file, source.pixels);
    FT_Face ft = font.face();
    if (!FT_IS_SCALABLE(ft))
        throw std::runtime_error(std::string(source.file) + " is not scalable");

    GlyphFace face;
    face.typeface = source.typeface;
    face.pixels = source.pixels;
    const FT_Fixed scale = ft->size->metrics.y_scale;
    face.ascent = ftCeil(FT_MulFix(ft->ascender, scale));
    face.height = ftCeil(FT_MulFix(ft->ascender - ft->descender, scale));
    face.lineSkip = ftCeil(FT_MulFix(ft->height, scale));

    // Each character alone: its glyph and advance.
    const std::u32string set = windows1252();
    std::map<char32_t, unsigned> glyphIndex;
    std::map<char32_t, int> advance;
    for (char32_t c : set + kMissing) {
        const Shaped s = font.shape(std::u32string(1, c)).front();
        glyphIndex[c] = s.glyph;
        advance[c] = s.advance;
    }
    if (glyphIndex.at(kMissing) != 0) {
        throw std::runtime_error(std::string(source.file) + " has a glyph for " + nameOf(kMissing));
    }
    face.standIn = draw(font, 0, 0, advance.at(kMissing));
    for (char32_t c : set) {
        if (glyphIndex.at(c) == 0) {
            throw std::runtime_error(std::string(source.file) + " lacks " + nameOf(c));
        }
        face.glyphs.push_back(draw(font, glyphIndex.at(c), c, advance.at(c)));
    }

    // Every pair of neighbours: what the first one's advance gains. The
    // second one keeps its own; a missing character kerns with nothing.
    for (char32_t a : set + kMissing) {
        for (char32_t b : set + kMissing) {
            const std::vector<Shaped> pair = font.shape({a, b});
            if (pair[1].advance != advance.at(b)) {
                throw std::runtime_error("kerning " + nameOf({a, b}) + " moves the second one");
            }
            const int adjustment = pair[0].advance - advance.at(a);
            if (adjustment == 0) continue;
            if (a == kMissing || b == kMissing) {
                throw std::runtime_error("a missing character kerns: " + nameOf({a, b}));
            }
            face.kerning.push_back({a, b, adjustment});
        }
    }

    const auto byCodePoint = [](const Glyph& a, const Glyph& b) {
        return a.codePoint < b.codePoint;
    };
    std::sort(face.glyphs.begin(), face.glyphs.end(), byCodePoint);
    std::sort(face.kerning.begin(), face.kerning.end(), [](const KernPair& a, const KernPair& b) {
        return a.first < b.first || (a.first == b.first && a.second < b.second);
    });

    // Characters that shaping leaves out between neighbours (the soft
    // hyphen): the kerning of the two around them applies across, not their own.
    const KernPair& some = face.kerning.at(0);
    for (Glyph& g : face.glyphs) {
        const std::vector<Shaped> across = font.shape({some.first, g.codePoint, some.second});
        g.kernedAcross =
            across[0].advance - advance.at(some.first) != face.kern(some.first, g.codePoint);
    }

    // The sum against shaping: across every such character, next to the
    // stand-in, and the game's texts.
    for (const Glyph& g : face.glyphs) {
        if (!g.kernedAcross) continue;
        for (char32_t a : set) {
            for (char32_t b : set) check(font, face, {a, g.codePoint, b}, glyphIndex);
        }
    }
    for (char32_t a : set) {
        check(font, face, {a, kMissing, a}, glyphIndex);
        check(font, face, {a, 0x4E00, a}, glyphIndex);
    }
    std::u32string backwards(set.rbegin(), set.rend());
    check(font, face, set, glyphIndex);
    check(font, face, backwards, glyphIndex);
    namespace t = core::texts;
    for (std::string_view text : t::kAll) check(font, face, fromCp1252(text), glyphIndex);
    return face;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <glyph file> [font folder]\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const std::string folder = argc == 3 ? argv[2] : WF_FONT_DIR;
    try {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("cannot start FreeType");
        std::vector<GlyphFace> faces;
        for (const FaceSource& source : kFaces) {
            faces.push_back(makeFace(library, folder, source));
            const GlyphFace& f = faces.back();
            std::size_t coverage = 0;
            for (const Glyph& g : f.glyphs) coverage += g.coverage.size();
            std::printf("%s at %d pixels: %zu glyphs (%zu bytes of coverage), %zu kerning pairs\n",
                        source.file, source.pixels, f.glyphs.size(), coverage, f.kerning.size());
        }
        FT_Done_FreeType(library);

        const std::vector<std::uint8_t> bytes = assets::encodeGlyphs(faces);
        std::ofstream file(out, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) throw std::runtime_error("cannot write " + out);
        std::printf("wrote %s (%zu bytes)\n", out.c_str(), bytes.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "draw_glyphs: %s\n", e.what());
        return 1;
    }
    return 0;
}
