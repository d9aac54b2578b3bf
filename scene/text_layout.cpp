// SPDX-License-Identifier: MIT
#include "scene/text_layout.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace scene {
namespace {

// Returns the pixel width SDL_ttf gives for the text. An empty view gives 0 without calling the
// library. The copy into a std::string is needed because TTF_SizeUTF8 takes a NUL-terminated
// string, and a string_view need not end in one. A failure throws instead of returning a width.
int measure(TTF_Font* font, std::string_view text) {
    if (text.empty()) return 0;
    const std::string terminated(text);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, terminated.c_str(), &w, &h) != 0) {
        throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    }
    return w;
}

// Only trailing ASCII spaces are dropped, not tabs or other whitespace. A view of nothing but
// spaces becomes empty.
std::string_view trimRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The byte after the UTF-8 character that starts at `pos`.
std::size_t nextCharacter(std::string_view text, std::size_t pos) {
    // The byte at pos is always passed, then any continuation bytes of the form 10xxxxxx. For
    // example, "é" stored as C3 A9 at pos 0 gives 2. The loop stops at text.size(), so a sequence
    // cut short at the end never reads past it.
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    return pos;
}

// Breaks one paragraph (text without line feeds) into lines no wider than maxWidth.
void wrapParagraph(TTF_Font* font, std::string_view para, int maxWidth,
                   std::vector<std::string>& lines) {
    const std::size_t n = para.size();
    // An empty paragraph, such as the one between two line feeds, still adds one empty line so
    // that it keeps its height in the layout.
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
        // Each step takes the spaces before the next word and then the word itself, and measures
        // the whole candidate from pos. Example: in "ab cd", when "ab" fits but "ab cd" does not,
        // the first step sets fits to 2 and the second step breaks, so the line is "ab".
        while (end < n) {
            std::size_t j = end;
            while (j < n && para[j] == ' ') ++j;
            while (j < n && para[j] != ' ') ++j;
            if (measure(font, para.substr(pos, j - pos)) > maxWidth) break;
            fits = j;
            end = j;
        }
        // A paragraph of spaces only, such as "   ", fits as one candidate, and trimRight turns it
        // into an empty line. The spaces after the break are skipped so that the next line does
        // not begin with them.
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
            if (measure(font, para.substr(pos, next - pos)) > maxWidth) break;
            cut = next;
        }
        // The rest of the word goes round the outer loop again, where whole words may fit once
        // more.
        lines.emplace_back(para.substr(pos, cut - pos));
        pos = cut;
    }
}

// Frees surfaces with SDL_FreeSurface, so the ones already rendered are released when a later line
// throws.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

// Splits the text at CR, LF or CRLF and wraps each paragraph or keeps it whole. The lines are then
// stacked one line skip apart. Because the loop runs while start <= size, a trailing line break
// adds a final empty line: "a\n" gives "a" and "". Empty input gives no lines and a height of 0.
TextLayout layoutText(TTF_Font* font, std::string_view utf8, int boxWidth, Alignment alignment,
                      bool wordWrap) {
    std::vector<std::string> texts;
    std::size_t start = 0;
    while (start <= utf8.size() && !utf8.empty()) {
        std::size_t stop = utf8.find_first_of("\r\n", start);
        const std::string_view para = utf8.substr(
            start, stop == std::string_view::npos ? std::string_view::npos : stop - start);
        if (wordWrap) {
            wrapParagraph(font, para, boxWidth, texts);
        } else {
            texts.emplace_back(para);
        }
        if (stop == std::string_view::npos) break;
        // A CRLF pair counts as one break, but "\n\r" counts as two.
        if (utf8[stop] == '\r' && stop + 1 < utf8.size() && utf8[stop + 1] == '\n') ++stop;
        start = stop + 1;
    }

    TextLayout layout;
    const int skip = TTF_FontLineSkip(font);
    for (std::string& text : texts) {
        TextLine line;
        line.width = measure(font, text);
        // Integer division puts an odd leftover pixel on the right: a box of 100 and a line of 41
        // give x = 29. An unwrapped line wider than the box gets a negative x.
        line.x = alignment == Alignment::Center ? (boxWidth - line.width) / 2 : 0;
        // y comes from the line's index, so empty lines take a row as well.
        line.y = static_cast<int>(layout.lines.size()) * skip;
        line.text = std::move(text);
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
    }
    layout.height = static_cast<int>(layout.lines.size()) * skip;
    return layout;
}

// Works in two passes. The first renders each non-empty line and widens bounds with unite to cover
// its surface. The second copies each surface's alpha into one buffer the size of bounds. The
// surfaces have to stay alive between the passes, which is why Rendered owns them.
TextImage renderText(TTF_Font* font, const TextLayout& layout) {
    struct Rendered {
        SurfacePtr surface;
        int x;
        int y;
    };
    std::vector<Rendered> rendered;
    TextImage image;
    for (const TextLine& line : layout.lines) {
        // Empty lines take space in the layout but draw nothing, so they get no surface.
        if (line.text.empty()) continue;
        SurfacePtr surface(
            TTF_RenderUTF8_Blended(font, line.text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!surface) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
        image.bounds = unite(image.bounds, Rect{line.x, line.y, surface->w, surface->h});
        rendered.push_back({std::move(surface), line.x, line.y});
    }
    // Every byte starts at 0, so the gaps between lines stay transparent.
    image.alpha.assign(static_cast<std::size_t>(image.bounds.area()), 0);

    for (const Rendered& r : rendered) {
        SDL_Surface* s = r.surface.get();
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
            throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
        }
        const SDL_PixelFormat* format = s->format;
        for (int y = 0; y < s->h; ++y) {
            // Rows are reached through pitch because a surface row may be padded. Blended output
            // is 32 bits per pixel.
            const auto* src =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * s->pitch);
            const int row = r.y + y - image.bounds.y;
            std::uint8_t* dst = image.alpha.data() +
                                static_cast<std::ptrdiff_t>(row) * image.bounds.w +
                                (r.x - image.bounds.x);
            for (int x = 0; x < s->w; ++x) {
                // Using the format's mask and shift makes the alpha read independent of byte
                // order.
                const auto a =
                    static_cast<std::uint8_t>((src[x] & format->Amask) >> format->Ashift);
                dst[x] = std::max(dst[x], a);  // lines may overlap by a row where the skip is tight
            }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    }
    return image;
}

// Places the image at (x, y), offset by its bounds, and clips it to both clip and the target. Then
// it mixes rgb over each pixel in proportion to the pixel's alpha.
void blendText(PixelBuffer& target, const TextImage& image, int x, int y, std::uint32_t rgb,
               Rect clip) {
    const Rect placed{x + image.bounds.x, y + image.bounds.y, image.bounds.w, image.bounds.h};
    const Rect area = intersect(intersect(placed, clip), target.bounds());
    if (area.empty()) return;
    const std::uint32_t r = (rgb >> 16) & 0xFF;
    const std::uint32_t g = (rgb >> 8) & 0xFF;
    const std::uint32_t b = rgb & 0xFF;
    for (int py = area.y; py < area.bottom(); ++py) {
        // The source starts at column area.x - placed.x because clipping may cut off the image's
        // left side.
        const std::uint8_t* src = image.alpha.data() +
                                  static_cast<std::ptrdiff_t>(py - placed.y) * placed.w +
                                  (area.x - placed.x);
        std::uint32_t* dst = target.row(py) + area.x;
        for (int i = 0; i < area.w; ++i) {
            const std::uint32_t a = src[i];
            // Full coverage writes the colour directly and no coverage leaves the pixel as it is.
            // Only partial alpha needs the arithmetic below.
            if (a == 0) continue;
            if (a == 255) {
                dst[i] = rgb;
                continue;
            }
            const std::uint32_t d = dst[i];
            const std::uint32_t na = 255 - a;
            // Adding 127 rounds to nearest. Example: a red of 255 at a = 128 over 0 gives (32640 +
            // 127) / 255 = 128.
            const std::uint32_t outR = (r * a + ((d >> 16) & 0xFF) * na + 127) / 255;
            const std::uint32_t outG = (g * a + ((d >> 8) & 0xFF) * na + 127) / 255;
            const std::uint32_t outB = (b * a + (d & 0xFF) * na + 127) / 255;
            dst[i] = (outR << 16) | (outG << 8) | outB;
        }
    }
}

// Renders the layout anew on each call and blends it right away. The TextImage is discarded
// afterwards.
void drawText(PixelBuffer& target, TTF_Font* font, const TextLayout& layout, int x, int y,
              std::uint32_t rgb, Rect clip) {
    blendText(target, renderText(font, layout), x, y, rgb, clip);
}

}  // namespace scene
