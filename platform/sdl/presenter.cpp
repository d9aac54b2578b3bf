// SPDX-License-Identifier: MIT
#include "platform/sdl/presenter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sdl/sdl_error.h"
#include "platform/sdl/window_system.h"

namespace platform::sdl {

using draw::intersect;
using draw::PixelBuffer;
using draw::Rect;

int wholeScale(int pixelsWide, int pixelsHigh, int pointsWide, int pointsHigh) {
    if (pointsWide <= 0 || pointsHigh <= 0) return 1;
    return std::max(1, std::min(pixelsWide / pointsWide, pixelsHigh / pointsHigh));
}

Presenter::~Presenter() {
    if (source_ != nullptr) SDL_FreeSurface(source_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
}

void Presenter::prepare() {
    if (way_ != Way::Unknown) return;
    // Once the window has a renderer it can have no surface, so the surface
    // is asked for first; a driver without one says so at once.
    if (windowSystem().surfaceFits(window_) && SDL_GetWindowSurface(window_) != nullptr) {
        way_ = Way::Surface;
        return;
    }
    const std::string noSurface =
        windowSystem().surfaceFits(window_) ? SDL_GetError() : "scaled screen";
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
        throw SdlError(sdl_texts::kCannotDraw, "no window surface (" + noSurface +
                                                   "), no renderer (" + SDL_GetError() + ")");
    }
    way_ = Way::Texture;
}

void Presenter::measure(int pixelsWide, int pixelsHigh) {
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    devicePixelsWide_ = pixelsWide;
    devicePixelsHigh_ = pixelsHigh;
    // Never less than a device pixel per game pixel.
    scale_ =
        std::max(1.0, wholeScale(pixelsWide, pixelsHigh, pointsWide, pointsHigh) * pointScale_);
    if (draw::isWhole(scale_)) scale_ = std::round(scale_);
    area_ = Rect{0, 0, draw::gamePixelsFor(pixelsWide, scale_),
                 draw::gamePixelsFor(pixelsHigh, scale_)};
}

Rect Presenter::area() {
    prepare();
    int wide = 0, high = 0;
    if (way_ == Way::Surface) {
        // Fetched every time: a resize replaces the window surface.
        const SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (target == nullptr) throw SdlError(sdl_texts::kCannotDraw);
        wide = target->w;
        high = target->h;
    } else if (SDL_GetRendererOutputSize(renderer_, &wide, &high) != 0) {
        throw SdlError(sdl_texts::kCannotDraw);
    }
    measure(wide, high);
    return area_;
}

void Presenter::present(const PixelBuffer& picture, const std::vector<Rect>& rects) {
    if (way_ == Way::Unknown) area();
    // A renderer enlarges by whole squares itself; SDL's own scaled blit onto
    // a surface does not hit every square exactly, so that is done here.
    if (!draw::isWhole(scale_) || (scale_ > 1 && way_ == Way::Surface)) {
        const std::vector<Rect> reached = sharpen(picture, rects);
        if (way_ == Way::Surface) {
            toSurface(sharpPixels_, reached);
        } else {
            toTexture(sharpPixels_, reached, 1);
        }
        return;
    }
    if (way_ == Way::Surface) {
        toSurface(picture, rects);
    } else {
        toTexture(picture, rects, static_cast<int>(scale_));
    }
}

std::vector<Rect> Presenter::sharpen(const PixelBuffer& picture, const std::vector<Rect>& rects) {
    // The window's device pixels, or the picture's, whichever is larger: a
    // picture drawn before the window grew is shown at least whole.
    const int wide = std::max(devicePixelsWide_, picture.width);
    const int high = std::max(devicePixelsHigh_, picture.height);
    std::vector<Rect> reached;
    if (!sharp_ || sharp_->fromWidth() != picture.width || sharp_->fromHeight() != picture.height ||
        sharp_->toWidth() != wide || sharp_->toHeight() != high || sharpScale_ != scale_) {
        const int whole = draw::isWhole(scale_) ? static_cast<int>(scale_) : 0;
        sharp_.emplace(picture.width, picture.height, wide, high, whole);
        sharpScale_ = scale_;
        sharpPixels_ = PixelBuffer(wide, high);
        sharp_->draw(picture, sharpPixels_.bounds(), sharpPixels_);
        reached.push_back(sharpPixels_.bounds());
        return reached;
    }
    for (const Rect& r : rects) {
        const Rect device = sharp_->reach(r);
        if (device.empty()) continue;
        sharp_->draw(picture, device, sharpPixels_);
        reached.push_back(device);
    }
    return reached;
}

void Presenter::toSurface(const PixelBuffer& picture, const std::vector<Rect>& rects) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) throw SdlError(sdl_texts::kCannotDraw);
    if (source_ == nullptr || sourcePixels_ != picture.pixels.data() ||
        source_->w != picture.width || source_->h != picture.height) {
        if (source_ != nullptr) SDL_FreeSurface(source_);
        // An SDL surface over the picture's pixels (0x00RRGGBB), without copying them.
        source_ = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(picture.pixels.data()), picture.width, picture.height, 32,
            picture.width * 4, SDL_PIXELFORMAT_RGB888);
        sourcePixels_ = picture.pixels.data();
        if (source_ == nullptr) throw SdlError(sdl_texts::kCannotDraw);
    }
    const SDL_Rect targetRect{0, 0, target->w, target->h};
    sdlRects_.clear();
    for (const Rect& r : rects) {
        const Rect part = intersect(r, picture.bounds());
        if (part.empty()) continue;
        SDL_Rect from{part.x, part.y, part.w, part.h};
        SDL_Rect to = from;
        SDL_Rect shown;
        if (!SDL_IntersectRect(&to, &targetRect, &shown)) continue;
        SDL_BlitSurface(source_, &from, target, &to);
        sdlRects_.push_back(shown);
    }
    if (sdlRects_.empty()) return;
    if (SDL_UpdateWindowSurfaceRects(window_, sdlRects_.data(),
                                     static_cast<int>(sdlRects_.size())) != 0) {
        throw SdlError(sdl_texts::kCannotUpdate);
    }
}

void Presenter::toTexture(const PixelBuffer& picture, const std::vector<Rect>& rects, int scale) {
    bool whole = false;
    if (texture_ == nullptr || textureWide_ != picture.width || textureHigh_ != picture.height) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     picture.width, picture.height);
        if (texture_ == nullptr) throw SdlError(sdl_texts::kCannotDraw);
        // Each pixel a square of whole device pixels, never blurred.
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        textureWide_ = picture.width;
        textureHigh_ = picture.height;
        whole = true;  // a new texture holds nothing yet
    }
    const auto update = [&](const Rect& r) {
        const Rect part = intersect(r, picture.bounds());
        if (part.empty()) return;
        const SDL_Rect at{part.x, part.y, part.w, part.h};
        if (SDL_UpdateTexture(texture_, &at, picture.row(part.y) + part.x, picture.width * 4) !=
            0) {
            throw SdlError(sdl_texts::kCannotUpdate);
        }
    };
    if (whole) {
        update(picture.bounds());
    } else {
        for (const Rect& r : rects) update(r);
    }
    // The renderer's frame is drawn anew each time: what a frame held before
    // is gone once it has been presented.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect to{0, 0, picture.width * scale, picture.height * scale};
    if (SDL_RenderCopy(renderer_, texture_, nullptr, &to) != 0) {
        throw SdlError(sdl_texts::kCannotDraw);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace platform::sdl
