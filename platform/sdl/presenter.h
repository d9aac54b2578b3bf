// SPDX-License-Identifier: MIT
#pragma once
// Puts pixels drawn in memory into an SDL window, through whatever the video
// driver offers. Where SDL gives the window's own surface (X11), the changed
// rectangles are copied into it and only those go to the window system: no
// frame loop, nothing sent while nothing changes. Where it gives none
// (Wayland), a renderer with a streaming texture stands in: the changed
// rectangles are updated in the texture, which is then drawn and presented.
//
// On a screen scaled for high density every pixel becomes a square of whole
// device pixels, 2 x 2 at 200 %; at a fractional scale (150 %) the picture is
// shown "sharp bilinear" (draw/sharp_scale.h): the window keeps the size the
// player expects, and every pixel stays sharp but for its edges. The scale is
// SDL's pixels per point (Wayland, Windows at 200 %) times the window's points
// per game pixel, where the desktop's scale is one SDL does not count (X11's
// Xft.dpi, Windows at 150 %). Used by the main window and the message boxes.
#include <SDL.h>

#include <optional>
#include <vector>

#include "draw/pixel_buffer.h"
#include "draw/sharp_scale.h"

namespace platform::sdl {

// The whole scale for a window of `points` (its size as the window system
// counts it) shown in `pixels` device pixels: at least 1, rounded down.
int wholeScale(int pixelsWide, int pixelsHigh, int pointsWide, int pointsHigh);

class Presenter {
  public:
    // `window` must outlive the presenter; `pointScale`: its points per game
    // pixel.
    explicit Presenter(SDL_Window* window, double pointScale = 1.0)
        : window_(window), pointScale_(pointScale) {}
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Chooses the way to the screen. Called while the window is still hidden:
    // a renderer may have SDL make the window anew, which on Wayland with
    // libdecor leaves the first window's decoration frame behind, sending its
    // events to the freed window once the window is destroyed (SDL 2.26).
    // Throws SdlError when the window can be drawn neither way.
    void prepare();

    // The size in pixels of the picture that fills the window now: its device
    // pixels divided by the scale (rounded up at a whole scale, to the nearest
    // at a fraction, where the picture is stretched to fill the window).
    // Throws SdlError when the window can be drawn neither way.
    draw::Rect area();

    // Device pixels per game pixel, as of the last area().
    double scale() const { return scale_; }

    // Puts the `rects` of `picture` (drawn at the size area() gave) on the
    // screen. Throws SdlError.
    void present(const draw::PixelBuffer& picture, const std::vector<draw::Rect>& rects);

  private:
    enum class Way { Unknown, Surface, Texture };
    void measure(int pixelsWide, int pixelsHigh);
    // `picture` at the scale, drawn here: the device pixels its `rects` reach.
    std::vector<draw::Rect> sharpen(const draw::PixelBuffer& picture,
                                    const std::vector<draw::Rect>& rects);
    // One pixel of `picture` to one device pixel.
    void toSurface(const draw::PixelBuffer& picture, const std::vector<draw::Rect>& rects);
    void toTexture(const draw::PixelBuffer& picture, const std::vector<draw::Rect>& rects,
                   int scale);

    SDL_Window* window_;
    double pointScale_;
    Way way_ = Way::Unknown;
    double scale_ = 1;
    int devicePixelsWide_ = 0;
    int devicePixelsHigh_ = 0;
    draw::Rect area_;
    std::optional<draw::SharpScale> sharp_;  // where the scale is drawn here
    double sharpScale_ = 0;                  // its scale
    draw::PixelBuffer sharpPixels_;          // its picture, at the device size
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWide_ = 0;
    int textureHigh_ = 0;
    SDL_Surface* source_ = nullptr;  // over the picture's pixels
    const std::uint32_t* sourcePixels_ = nullptr;
    std::vector<SDL_Rect> sdlRects_;
};

}  // namespace platform::sdl
