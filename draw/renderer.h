// SPDX-License-Identifier: MIT
#pragma once
// The renderer: draws the window model into a pixel buffer. The view
// (draw/view.h), which every platform keeps, calls draw() for every rectangle
// that damage() reports, for the whole pixels when the window shows or changes
// size, and for an area to draw again when the window is exposed; the renderer
// tests call it on a buffer of their own. Text comes from the game's glyphs.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "assets/picture_id.h"
#include "core/form.h"
#include "draw/pixel_buffer.h"
#include "draw/text_layout.h"

namespace draw {

// Where the renderer gets the six pictures from: the built-in ones in the game
// (AssetPictures), synthetic ones in tests. A picture must stay valid and
// unchanged as long as the source lives.
class PictureSource {
  public:
    virtual ~PictureSource() = default;
    virtual ImageView picture(assets::Picture id) const = 0;
};

class Renderer {
  public:
    // `pictures` must outlive the renderer.
    explicit Renderer(const PictureSource& pictures);

    // Draws the window's black background and every visible component, in
    // order and later over earlier, into `target` (the client area, top-left at
    // 0, 0, of any size) but only inside `area`; pixels outside it stay as they
    // were. Throws std::runtime_error for a label font the game has no glyphs for.
    void draw(const core::Components& components, PixelBuffer& target, Rect area);

  private:
    ImageView pictureOf(assets::Picture id);
    const PixelBuffer& stretched(assets::Picture id, int width, int height);
    const TextImage& captionImage(const core::Component& label);
    const std::vector<std::uint8_t>& circleMask(int side);

    void drawPicture(const core::Component& c, PixelBuffer& target, Rect clip);
    void drawLabel(const core::Component& c, PixelBuffer& target, Rect clip);
    void drawShape(const core::Component& c, PixelBuffer& target, Rect clip);

    const PictureSource& pictures_;
    std::array<std::optional<ImageView>, 6> pictureCache_;
    std::map<std::tuple<assets::Picture, int, int>, PixelBuffer> stretchCache_;
    // Caption, face, height, bold, italic, box width, alignment, word wrap.
    using CaptionKey =
        std::tuple<std::string, core::Face, int, bool, bool, int, core::Alignment, bool>;
    std::map<CaptionKey, TextImage> captionCache_;
    std::map<int, std::vector<std::uint8_t>> circleCache_;
};

}  // namespace draw
