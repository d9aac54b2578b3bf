// SPDX-License-Identifier: MIT
#include "draw/view.h"

#include <algorithm>

#include "draw/damage.h"

namespace draw {

using core::Form;

// pictures_ is declared before renderer_, so it already exists when the renderer receives it;
// drawn_ starts equal to the model, so nothing counts as damage before show().
View::View(const Form& form, int width, int height)
    : form_(form),
      renderer_(pictures_),
      drawn_(form.components),
      pixels_(width, height, Form::kColour) {}

void View::show() {
    shown_ = true;
    drawn_ = form_.components;
    redraw(pixels_.bounds());
}

// rects_ is cleared on every call, so a caller must read the returned rectangles before the next
// update.
const std::vector<Rect>& View::update() {
    rects_.clear();
    if (!shown_) return rects_;
    const std::vector<Rect> damaged = damage(drawn_, form_.components);
    if (damaged.empty()) return rects_;
    // Copied before drawing, so the renderer paints the new model and the next damage is measured
    // against it.
    drawn_ = form_.components;
    for (const Rect& d : damaged) {
        const Rect r = intersect(d, pixels_.bounds());
        if (r.empty()) continue;
        renderer_.draw(drawn_, pixels_, r);
        rects_.push_back(r);
    }
    return rects_;
}

void View::redraw(Rect area) {
    const Rect r = intersect(area, pixels_.bounds());
    if (shown_) {
        renderer_.draw(drawn_, pixels_, r);
        return;
    }
    // Before show() the clipped area is filled with the form colour instead of being rendered.
    for (int y = r.y; y < r.bottom(); ++y) std::fill_n(pixels_.row(y) + r.x, r.w, Form::kColour);
}

void View::resize(int width, int height) {
    pixels_ = PixelBuffer(width, height, Form::kColour);
    redraw(pixels_.bounds());
}

}  // namespace draw
