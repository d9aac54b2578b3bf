// SPDX-License-Identifier: MIT
// The game's text path as it was, kept as the glyphs' reference.
#include "ttf_reference.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace reference {

using core::Alignment;
using draw::Rect;
using draw::TextImage;
using draw::TextLayout;
using draw::TextLine;

namespace {

// Maps each typeface to the Liberation file that `TtfFonts::get` joins to WF_FONT_DIR; a value
// outside the three cases falls past the switch and throws.
const char* fileOf(draw::Typeface face) {
    switch (face) {
        case draw::Typeface::SerifItalic:
            return "LiberationSerif-Italic.ttf";
        case draw::Typeface::SansBoldItalic:
            return "LiberationSans-BoldItalic.ttf";
        case draw::Typeface::Sans:
            return "LiberationSans-Regular.ttf";
    }
    throw std::logic_error("unknown typeface");
}

// Returns the width SDL_ttf gives the text, skipping the call for empty text; the view is copied
// into a std::string because TTF_SizeUTF8 needs a terminated string, and a failure throws rather
// than yielding a width.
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

// Only trailing spaces go, so spaces before a paragraph's first word stay on its first line.
std::string_view trimRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The byte after the UTF-8 character that starts at `pos`.
std::size_t nextCharacter(std::string_view text, std::size_t pos) {
    // Steps over the lead byte, then over every continuation byte (bits 10xxxxxx), so a two-byte
    // "ä" is never split; at the end it returns text.size().
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    return pos;
}

// Breaks one paragraph (text without line feeds) into lines no wider than maxWidth.
void wrapParagraph(TTF_Font* font, std::string_view para, int maxWidth,
                   std::vector<std::string>& lines) {
    const std::size_t n = para.size();
    // An empty paragraph, as between "\r\r", still yields one empty line so the blank keeps its
    // place.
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
        // Each round grows the candidate by one word (its spaces, then its letters) and measures
        // from `pos`; e.g. "Frohe Weihnachten" one pixel too narrow keeps "Frohe", as the second
        // round overflows.
        while (end < n) {
            std::size_t j = end;
            while (j < n && para[j] == ' ') ++j;
            while (j < n && para[j] != ' ') ++j;
            if (measure(font, para.substr(pos, j - pos)) > maxWidth) break;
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
            if (measure(font, para.substr(pos, next - pos)) > maxWidth) break;
            cut = next;
        }
        lines.emplace_back(para.substr(pos, cut - pos));
        pos = cut;
    }
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

draw::TextLayout layoutText(TTF_Font* font, std::string_view utf8, int boxWidth,
                            Alignment alignment, bool wordWrap) {
    std::vector<std::string> texts;
    std::size_t start = 0;
    // Empty input gives no lines at all; otherwise `start` may reach the size, so text ending in a
    // line feed adds a final empty line.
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
        // CR LF counts as one break, while "\r\r" is two and leaves an empty line between them.
        if (utf8[stop] == '\r' && stop + 1 < utf8.size() && utf8[stop + 1] == '\n') ++stop;
        start = stop + 1;
    }

    TextLayout layout;
    const int skip = TTF_FontLineSkip(font);
    for (std::string& text : texts) {
        TextLine line;
        line.width = measure(font, text);
        // Without wrapping, a line wider than the box gets a negative x, centred over both edges.
        line.x = alignment == Alignment::Center ? (boxWidth - line.width) / 2 : 0;
        // Lines sit one line skip apart by index, and the layout's height is the count times the
        // skip.
        line.y = static_cast<int>(layout.lines.size()) * skip;
        line.text = std::move(text);
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
    }
    layout.height = static_cast<int>(layout.lines.size()) * skip;
    return layout;
}

// Renders every non-empty line white and blended, unites their rectangles into the bounds, then
// keeps only each pixel's alpha in one buffer of bounds.w by bounds.h.
draw::TextImage renderText(TTF_Font* font, const draw::TextLayout& layout) {
    struct Rendered {
        SurfacePtr surface;
        int x;
        int y;
    };
    std::vector<Rendered> rendered;
    TextImage image;
    for (const TextLine& line : layout.lines) {
        // An empty line draws nothing but keeps its place, since each y comes from the layout.
        if (line.text.empty()) continue;
        SurfacePtr surface(
            TTF_RenderUTF8_Blended(font, line.text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!surface) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
        image.bounds = unite(image.bounds, Rect{line.x, line.y, surface->w, surface->h});
        rendered.push_back({std::move(surface), line.x, line.y});
    }
    image.alpha.assign(static_cast<std::size_t>(image.bounds.area()), 0);

    for (const Rendered& r : rendered) {
        SDL_Surface* s = r.surface.get();
        // Locks only when SDL_MUSTLOCK requires it; the unlock below mirrors that test.
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
            throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
        }
        const SDL_PixelFormat* format = s->format;
        for (int y = 0; y < s->h; ++y) {
            const auto* src =
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * s->pitch);
            // Row and column are offsets from the bounds' origin, which may lie left of or above
            // zero.
            const int row = r.y + y - image.bounds.y;
            std::uint8_t* dst = image.alpha.data() +
                                static_cast<std::ptrdiff_t>(row) * image.bounds.w +
                                (r.x - image.bounds.x);
            for (int x = 0; x < s->w; ++x) {
                // Each pixel is read as a 32-bit word, and its alpha is taken by the surface
                // format's mask and shift.
                const auto a =
                    static_cast<std::uint8_t>((src[x] & format->Amask) >> format->Ashift);
                dst[x] = std::max(dst[x], a);  // lines may overlap by a row where the skip is tight
            }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    }
    return image;
}

// The constructor initialises SDL_ttf and the destructor closes every cached font before quitting
// it, so a font from `get` is valid only while this object lives.
TtfFonts::TtfFonts() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

TtfFonts::~TtfFonts() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    TTF_Quit();
}

// Fonts are cached by typeface and pixel size, so each file and size is opened once.
TTF_Font* TtfFonts::get(draw::Typeface face, int pixels) {
    const auto key = std::make_pair(face, pixels);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    const std::string path = std::string(WF_FONT_DIR) + "/" + fileOf(face);
    // SDL_ttf's default 72 dpi makes one point one pixel, so the size is the em in pixels.
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (font == nullptr) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    open_.emplace(key, font);
    return font;
}

}  // namespace reference
