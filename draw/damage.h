// SPDX-License-Identifier: MIT
#pragma once
// Which parts of the window must be drawn again after the game changed the
// window model. The view (draw/view.h), which every platform keeps, holds a
// copy of the components as last drawn, asks for the damage when a handler has
// run or a picture is repainted at once, and draws those rectangles; the
// platform presents only them, so that a plane step costs a blit of about its
// own size.
#include <vector>

#include "core/form.h"
#include "draw/pixel_buffer.h"

namespace draw {

// Whether the component draws the same pixels in both states (timers draw none).
bool sameLook(const core::Component& a, const core::Component& b);

// The client rectangles to redraw when the model goes from `before` to
// `after`: for each component that looks different, its old rectangle if it
// was visible and its new one if it is. Rectangles that overlap are merged
// where their union covers no more than the two did together (a plane moved by
// a pixel gives one rectangle). They may reach past the client area (the star
// on the tree starts above it); intersect them with the client area before use.
std::vector<Rect> damage(const core::Components& before, const core::Components& after);

}  // namespace draw
