// SPDX-License-Identifier: MIT
#include "draw/text_layout.h"

#include <algorithm>

namespace draw {

using core::Alignment;

namespace {

std::string_view trimRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The byte after the UTF-8 character that starts at `pos`.
std::size_t nextCharacter(std::string_view text, std::size_t pos) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    return pos;
}

// Breaks one paragraph (text without line feeds) into lines no wider than maxWidth.
void wrapParagraph(const assets::GlyphFace& face, std::string_view para, int maxWidth,
                   std::vector<std::string>& lines) {
    const std::size_t n = para.size();
    if (n == 0) {
        lines.emplace_back();
        return;
    }
    std::size_t pos = 0;
    while (pos < n) {
        // Take whole words while the line still fits. A candidate line ends at the end
        // of a word, so the spaces before the break never count towards its width.
        std::size_t fits = std::string_view::npos;
        std::size_t end = pos;
        while (end < n) {
            std::size_t j = end;
            while (j < n && para[j] == ' ') ++j;
            while (j < n && para[j] != ' ') ++j;
            if (textWidth(face, para.substr(pos, j - pos)) > maxWidth) break;
            fits = j;
            end = j;
        }
        if (fits != std::string_view::npos) {
            lines.emplace_back(trimRight(para.substr(pos, fits - pos)));
            pos = fits;
            while (pos < n && para[pos] == ' ') ++pos;
            continue;
        }
        // The first word alone is too wide: break it between characters, at least one per line.
        std::size_t cut = nextCharacter(para, pos);
        while (cut < n) {
            const std::size_t next = nextCharacter(para, cut);
            if (textWidth(face, para.substr(pos, next - pos)) > maxWidth) break;
            cut = next;
        }
        lines.emplace_back(para.substr(pos, cut - pos));
        pos = cut;
    }
}

// The 26.6 position's whole pixel, rounded down.
int pixelFloor(int x) {
    return x >= 0 ? x / 64 : -((-x + 63) / 64);
}

// The next character of UTF-8 text from `pos` on; a malformed sequence gives
// U+FFFD for its first byte.
char32_t decode(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(pos);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
        ++pos;
        return b;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        c = b & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + static_cast<std::size_t>(extra) >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(pos + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    const bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return c;
}

// One line of glyphs, placed as the font libraries place them: each glyph's
// advance takes the kerning with the next character not kerned across, and
// a glyph sits on the whole pixel left of its pen position. The line's
// bitmap runs from the leftmost and topmost ink (or the pen's start and the
// ascent) to the rightmost ink or the pen's end, and down to the descent or
// the lowest ink; `start` is where the pen starts in it.
struct GlyphRun {
    struct Placed {
        const assets::Glyph* glyph;
        int x;  // whole pixels from the pen's start
    };
    std::vector<Placed> glyphs;
    int width = 0;
    int height = 0;
    int startX = 0;
    int startY = 0;
};

GlyphRun runOf(const assets::GlyphFace& face, std::string_view utf8) {
    std::vector<char32_t> text;
    for (std::size_t pos = 0; pos < utf8.size();) text.push_back(decode(utf8, pos));

    GlyphRun run;
    int pen = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = face.height;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const assets::Glyph& g = face.glyph(text[i]);
        const int x = pixelFloor(pen);
        run.glyphs.push_back({&g, x});
        minX = std::min(minX, x + g.boxLeft);
        maxX = std::max(maxX, x + g.boxLeft + g.boxWidth);
        minY = std::min(minY, face.ascent - g.boxTop);
        maxY = std::max(maxY, face.ascent - g.boxTop + g.boxRows);
        pen += g.advance;
        if (g.kernedAcross) continue;
        std::size_t next = i + 1;
        while (next < text.size() && face.glyph(text[next]).kernedAcross) ++next;
        if (next < text.size()) pen += face.kern(text[i], text[next]);
    }
    maxX = std::max(maxX, pixelFloor(pen));
    run.width = maxX - minX;
    run.height = maxY - minY;
    run.startX = -minX;
    run.startY = -minY;
    return run;
}

}  // namespace

void blendText(PixelBuffer& target, const TextImage& image, int x, int y, std::uint32_t rgb,
               Rect clip) {
    const Rect placed{x + image.bounds.x, y + image.bounds.y, image.bounds.w, image.bounds.h};
    const Rect area = intersect(intersect(placed, clip), target.bounds());
    if (area.empty()) return;
    const std::uint32_t r = (rgb >> 16) & 0xFF;
    const std::uint32_t g = (rgb >> 8) & 0xFF;
    const std::uint32_t b = rgb & 0xFF;
    for (int py = area.y; py < area.bottom(); ++py) {
        const std::uint8_t* src = image.alpha.data() +
                                  static_cast<std::ptrdiff_t>(py - placed.y) * placed.w +
                                  (area.x - placed.x);
        std::uint32_t* dst = target.row(py) + area.x;
        for (int i = 0; i < area.w; ++i) {
            const std::uint32_t a = src[i];
            if (a == 0) continue;
            if (a == 255) {
                dst[i] = rgb;
                continue;
            }
            const std::uint32_t d = dst[i];
            const std::uint32_t na = 255 - a;
            const std::uint32_t outR = (r * a + ((d >> 16) & 0xFF) * na + 127) / 255;
            const std::uint32_t outG = (g * a + ((d >> 8) & 0xFF) * na + 127) / 255;
            const std::uint32_t outB = (b * a + (d & 0xFF) * na + 127) / 255;
            dst[i] = (outR << 16) | (outG << 8) | outB;
        }
    }
}

int textWidth(const assets::GlyphFace& face, std::string_view utf8) {
    return utf8.empty() ? 0 : runOf(face, utf8).width;
}

TextLayout layoutText(const assets::GlyphFace& face, std::string_view utf8, int boxWidth,
                      Alignment alignment, bool wordWrap) {
    std::vector<std::string> texts;
    std::size_t start = 0;
    while (start <= utf8.size() && !utf8.empty()) {
        std::size_t stop = utf8.find_first_of("\r\n", start);
        const std::string_view para = utf8.substr(
            start, stop == std::string_view::npos ? std::string_view::npos : stop - start);
        if (wordWrap) {
            wrapParagraph(face, para, boxWidth, texts);
        } else {
            texts.emplace_back(para);
        }
        if (stop == std::string_view::npos) break;
        if (utf8[stop] == '\r' && stop + 1 < utf8.size() && utf8[stop + 1] == '\n') ++stop;
        start = stop + 1;
    }

    TextLayout layout;
    for (std::string& text : texts) {
        TextLine line;
        line.width = textWidth(face, text);
        line.x = alignment == Alignment::Center ? (boxWidth - line.width) / 2 : 0;
        line.y = static_cast<int>(layout.lines.size()) * face.lineSkip;
        line.text = std::move(text);
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
    }
    layout.height = static_cast<int>(layout.lines.size()) * face.lineSkip;
    return layout;
}

TextImage renderText(const assets::GlyphFace& face, const TextLayout& layout) {
    struct Line {
        GlyphRun run;
        int x;
        int y;
    };
    std::vector<Line> runs;
    TextImage image;
    for (const TextLine& line : layout.lines) {
        GlyphRun run = runOf(face, line.text);
        if (run.width == 0) continue;  // nothing but characters without ink or advance
        image.bounds = unite(image.bounds, Rect{line.x, line.y, run.width, run.height});
        runs.push_back({std::move(run), line.x, line.y});
    }
    image.alpha.assign(static_cast<std::size_t>(image.bounds.area()), 0);

    std::vector<std::uint8_t> bits;
    for (const Line& line : runs) {
        // Where two glyphs of a line share a pixel, their coverages are
        // or-ed bit by bit (as SDL_ttf does); where lines overlap, the
        // stronger coverage wins.
        const GlyphRun& run = line.run;
        bits.assign(static_cast<std::size_t>(run.width) * static_cast<std::size_t>(run.height), 0);
        const Rect whole{0, 0, run.width, run.height};
        for (const GlyphRun::Placed& p : run.glyphs) {
            const assets::Glyph& g = *p.glyph;
            const Rect at{run.startX + p.x + g.left, run.startY + face.ascent - g.top, g.width,
                          g.rows};
            const Rect inside = intersect(at, whole);
            for (int y = inside.y; y < inside.bottom(); ++y) {
                const std::uint8_t* src = g.coverage.data() +
                                          static_cast<std::ptrdiff_t>(y - at.y) * g.width +
                                          (inside.x - at.x);
                std::uint8_t* dst =
                    bits.data() + static_cast<std::ptrdiff_t>(y) * run.width + inside.x;
                for (int i = 0; i < inside.w; ++i) dst[i] |= src[i];
            }
        }
        for (int y = 0; y < run.height; ++y) {
            const std::uint8_t* src = bits.data() + static_cast<std::ptrdiff_t>(y) * run.width;
            std::uint8_t* dst =
                image.alpha.data() +
                static_cast<std::ptrdiff_t>(line.y + y - image.bounds.y) * image.bounds.w +
                (line.x - image.bounds.x);
            for (int x = 0; x < run.width; ++x) dst[x] = std::max(dst[x], src[x]);
        }
    }
    return image;
}

void drawText(PixelBuffer& target, const assets::GlyphFace& face, const TextLayout& layout, int x,
              int y, std::uint32_t rgb, Rect clip) {
    blendText(target, renderText(face, layout), x, y, rgb, clip);
}

}  // namespace draw
