// SPDX-License-Identifier: MIT
#include "scene/fonts.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace embedded {
// The font files' bytes as linked into the executable, each array paired with its length in bytes.
extern const unsigned char font_serif_italic[];
extern const std::size_t font_serif_italic_size;
extern const unsigned char font_sans_bold_italic[];
extern const std::size_t font_sans_bold_italic_size;
extern const unsigned char font_sans[];
extern const std::size_t font_sans_size;
}  // namespace embedded

namespace scene {
namespace {

struct Bytes {
    const unsigned char* data;
    std::size_t size;
};

// Maps each typeface to its embedded bytes; a value outside the three enumerators falls out of the
// switch and throws.
Bytes bytesOf(Typeface face) {
    switch (face) {
        case Typeface::SerifItalic:
            return {embedded::font_serif_italic, embedded::font_serif_italic_size};
        case Typeface::SansBoldItalic:
            return {embedded::font_sans_bold_italic, embedded::font_sans_bold_italic_size};
        case Typeface::Sans:
            return {embedded::font_sans, embedded::font_sans_size};
    }
    throw std::logic_error("unknown typeface");
}

}  // namespace

// Times New Roman takes the serif italic whatever its style; any other face that is bold or italic
// takes the sans bold italic, and the rest take plain sans.
Typeface typefaceFor(const Font& font) {
    if (font.face == Face::TimesNewRoman) return Typeface::SerifItalic;
    if (font.italic || font.bold) return Typeface::SansBoldItalic;
    return Typeface::Sans;
}

const assets::GlyphFace& glyphFace(Typeface face, int pixels) {
    const assets::GlyphFace* glyphs = assets::builtInFace(face, pixels);
    // A null from the built-in table means the game has no glyphs at that size; the message names
    // the face by its enum value and gives the size.
    if (glyphs == nullptr) {
        throw std::runtime_error("no glyphs for typeface " +
                                 std::to_string(static_cast<int>(face)) + " at " +
                                 std::to_string(pixels) + " pixels");
    }
    return *glyphs;
}

Fonts::Fonts() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

Fonts::~Fonts() {
    // Every cached font is closed before TTF_Quit, so no font outlives the SDL_ttf initialisation
    // it was opened under.
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
    TTF_Quit();
}

TTF_Font* Fonts::get(Typeface face, int pixels) {
    const auto key = std::make_pair(face, pixels);
    // Fonts are cached per face and size, so asking twice for the same pair opens the bytes once
    // and returns the same pointer.
    if (auto it = open_.find(key); it != open_.end()) return it->second;

    const Bytes bytes = bytesOf(face);
    // The bytes live as long as the program, so the font may read them at any time.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size));
    if (rw == nullptr) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    // SDL_ttf's default 72 dpi makes one point one pixel, so the size is the em in pixels.
    TTF_Font* font = TTF_OpenFontRW(rw, 1, pixels);
    if (font == nullptr) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    // Only a font that opened is cached, so a size that failed is tried afresh on the next call.
    open_.emplace(key, font);
    return font;
}

}  // namespace scene
