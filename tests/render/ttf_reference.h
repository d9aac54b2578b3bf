// SPDX-License-Identifier: MIT
#pragma once
// The way the game drew its text before it had glyphs of its own: SDL_ttf
// over FreeType and HarfBuzz, on the Liberation fonts, laid out and drawn as
// the game did. The glyph comparison draws every text both ways with it.
#include <SDL_ttf.h>

#include <map>
#include <string_view>
#include <utility>

#include "draw/fonts.h"
#include "draw/text_layout.h"

namespace reference {

// Opens the faces from the font files; one SDL_ttf initialisation for its life.
class TtfFonts {
  public:
    TtfFonts();
    ~TtfFonts();
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    // The face at `pixels` pixels to the em, opened on first use.
    TTF_Font* get(draw::Typeface face, int pixels);

  private:
    std::map<std::pair<draw::Typeface, int>, TTF_Font*> open_;
};

// The game's layout (line feeds, word wrap at spaces, centring) measured by SDL_ttf.
draw::TextLayout layoutText(TTF_Font* font, std::string_view utf8, int boxWidth,
                            core::Alignment alignment, bool wordWrap);

// Every line drawn with TTF_RenderUTF8_Blended, its alpha put together.
draw::TextImage renderText(TTF_Font* font, const draw::TextLayout& layout);

}  // namespace reference
