// SPDX-License-Identifier: MIT
#include "draw/damage.h"

#include <cassert>
#include <cstddef>

namespace draw {

using core::Component;
using core::Components;
using core::Kind;

namespace {

Rect rectOf(const Component& c) {
    return Rect{c.left, c.top, c.width, c.height};
}

// Empty rectangles are dropped at once, so a zero-sized component never adds damage.
void add(std::vector<Rect>& rects, Rect r) {
    if (r.empty()) return;
    // Merge with every rectangle it overlaps, as long as merging adds no area,
    // and go on with the grown one: it may now overlap others.
    for (std::size_t i = 0; i < rects.size();) {
        const Rect joined = unite(rects[i], r);
        // A merge needs a real overlap and a union no bigger than both areas. A 20×10 rectangle at
        // (0,0) moved to (1,0) gives a 21×10 union of 210, which is at most 400, so one rectangle
        // results. Two 10×10 squares at (0,0) and (5,5) give 225 against 200 and stay apart.
        if (!intersect(rects[i], r).empty() && joined.area() <= rects[i].area() + r.area()) {
            r = joined;
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase shifted the later rectangles down, and earlier ones may now touch the
            // grown r, so the scan starts over.
            i = 0;
        } else {
            ++i;
        }
    }
    rects.push_back(r);
}

}  // namespace

bool sameLook(const Component& a, const Component& b) {
    assert(a.kind == b.kind && "a component keeps its kind");
    // Timers never draw and always match. A component hidden in both states draws nothing, so its
    // other fields are not compared.
    if (a.kind == Kind::Timer) return true;
    if (a.visible != b.visible) return false;
    if (!a.visible) return true;
    // A move or resize counts as a change for every kind, before any kind-specific field is looked
    // at.
    if (rectOf(a) != rectOf(b)) return false;
    switch (a.kind) {
        case Kind::Picture:
            return a.picture == b.picture && a.stretch == b.stretch;
        case Kind::Label:
            return a.caption == b.caption && a.alignment == b.alignment &&
                   a.wordWrap == b.wordWrap && a.colour == b.colour && a.font == b.font;
        case Kind::Shape:
            return a.penColour == b.penColour && a.brushColour == b.brushColour &&
                   a.brushStyle == b.brushStyle;
        case Kind::Timer:
            break;
    }
    return true;
}

// Indexes `after` by `before`'s positions, so both must list the same components in the same
// order. A changed component yields its old rectangle too, so the place it left is repainted.
std::vector<Rect> damage(const Components& before, const Components& after) {
    std::vector<Rect> rects;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Component& a = before[i];
        const Component& b = after[i];
        if (sameLook(a, b)) continue;
        if (a.visible) add(rects, rectOf(a));
        if (b.visible) add(rects, rectOf(b));
    }
    return rects;
}

}  // namespace draw
