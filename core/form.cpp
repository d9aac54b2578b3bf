// SPDX-License-Identifier: MIT
#include "core/form.h"

#include <cassert>
#include <utility>

#include "core/texts.h"

namespace core {
namespace {

// One bauble's name, its number from 1 to 32 and its top-left corner; every bauble is a 30 by 30
// circle.
struct ShapePlace {
    std::string_view name;
    int number;
    int left;
    int top;
};

// The 32 baubles in creation order, which is not their numbering.
constexpr std::array<ShapePlace, 32> kShapes{{
    {"Shape8", 8, 160, 328},   {"Shape24", 24, 352, 424}, {"Shape6", 6, 264, 416},
    {"Shape16", 16, 192, 416}, {"Shape32", 32, 112, 416}, {"Shape2", 2, 48, 424},
    {"Shape30", 30, 304, 392}, {"Shape22", 22, 224, 384}, {"Shape28", 28, 152, 384},
    {"Shape14", 14, 88, 384},  {"Shape4", 4, 264, 360},   {"Shape26", 26, 184, 360},
    {"Shape10", 10, 128, 352}, {"Shape20", 20, 224, 328}, {"Shape31", 31, 232, 120},
    {"Shape27", 27, 184, 288}, {"Shape12", 12, 304, 256}, {"Shape25", 25, 216, 248},
    {"Shape23", 23, 144, 248}, {"Shape21", 21, 72, 264},  {"Shape29", 29, 264, 224},
    {"Shape19", 19, 184, 224}, {"Shape18", 18, 112, 232}, {"Shape17", 17, 224, 200},
    {"Shape15", 15, 152, 192}, {"Shape13", 13, 184, 160}, {"Shape7", 7, 280, 128},
    {"Shape9", 9, 224, 80},    {"Shape5", 5, 176, 120},   {"Shape11", 11, 112, 128},
    {"Shape3", 3, 144, 88},    {"Shape1", 1, 184, 56},
}};

}  // namespace

// starts counts only off-to-on switches. Enabling a running timer leaves it unchanged, so the loop
// keeps that timer's due time. Example: off then on gives 0 to 1; on again stays at 1; off then on
// gives 2.
void setEnabled(Component& timer, bool enabled) {
    assert(timer.kind == Kind::Timer && "only timers are enabled");
    if (enabled && !timer.enabled) ++timer.starts;
    timer.enabled = enabled;
}

// Fills components in creation order through add, using a running index. That order fixes the
// indices the accessors in form.h return: Image1 to Image2 take 0 to 6, the baubles 7 to 38,
// Label2 to Label4 39 to 41 and the timers 42 to 44. The closing assert checks that exactly 45
// were added.
Form::Form() {
    using assets::Picture;
    // Label1 uses the Times italic font; Label2 and Label3 share the bold italic sans font.
    const Font timesItalic{.face = Face::TimesNewRoman, .height = 16, .italic = true};
    const Font sansBoldItalic{
        .face = Face::MsSansSerif, .height = 16, .bold = true, .italic = true};

    std::size_t i = 0;
    const auto add = [&](Component c) { components[i++] = std::move(c); };

    add({.name = "Image1",
         .kind = Kind::Picture,
         .left = 3,
         .top = 3,
         .width = 593,
         .height = 473,
         .visible = true,
         .picture = Picture::Background});
    // ImageS is the only picture added with stretch set.
    add({.name = "ImageS",
         .kind = Kind::Picture,
         .left = 76,
         .top = 412,
         .width = 133,
         .height = 53,
         .visible = true,
         .picture = Picture::Star,
         .stretch = true});
    add({.name = "Label1",
         .kind = Kind::Label,
         .left = 184,
         .top = 480,
         .width = 209,
         .height = 25,
         .visible = true,
         .alignment = Alignment::Center,
         .wordWrap = true,
         .colour = clBlack,
         .font = timesItalic});
    add({.name = "Image3",
         .kind = Kind::Picture,
         .left = 440,
         .top = 24,
         .width = 145,
         .height = 161,
         .visible = true,
         .picture = Picture::Emblem});
    // Both planes start hidden; the game reveals and moves them.
    add({.name = "ImageL",
         .kind = Kind::Picture,
         .left = 80,
         .top = 416,
         .width = 125,
         .height = 49,
         .visible = false,
         .picture = Picture::PlaneLeft});
    add({.name = "ImageR",
         .kind = Kind::Picture,
         .left = 280,
         .top = 248,
         .width = 125,
         .height = 49,
         .visible = false,
         .picture = Picture::PlaneRight});
    add({.name = "Image2",
         .kind = Kind::Picture,
         .left = 8,
         .top = 40,
         .width = 425,
         .height = 465,
         .visible = false,
         .picture = Picture::Tree});

    // The baubles are added in kShapes order, not by number, so shapeIndex_ records where each
    // number landed. Shape8 comes first at index 7, so shapeIndex_[8] is 7, and Shape1 comes last
    // at index 38. Entry 0 is never set.
    for (const ShapePlace& place : kShapes) {
        // Read before add, because add advances i.
        shapeIndex_[static_cast<std::size_t>(place.number)] = static_cast<int>(i);
        add({.name = place.name,
             .kind = Kind::Shape,
             .left = place.left,
             .top = place.top,
             .width = 30,
             .height = 30,
             .visible = false,
             .penColour = clWhite,
             .brushColour = clWhite,
             .brushStyle = BrushStyle::Clear});
    }

    add({.name = "Label2",
         .kind = Kind::Label,
         .left = 456,
         .top = 20,
         .width = 64,
         .height = 20,
         .visible = false,
         .colour = clBlack,
         .font = sansBoldItalic});
    add({.name = "Label3",
         .kind = Kind::Label,
         .left = 512,
         .top = 20,
         .width = 64,
         .height = 20,
         .visible = false,
         .colour = clBlack,
         .font = sansBoldItalic});
    // Label4 alone starts with a caption, the help hint from texts.h, though it is hidden at
    // start.
    add({.name = "Label4",
         .kind = Kind::Label,
         .left = 456,
         .top = 408,
         .width = 137,
         .height = 81,
         .visible = false,
         .caption = std::string(texts::kHelpHint),
         .alignment = Alignment::Center,
         .wordWrap = true,
         .colour = clSilver,
         .font = {.face = Face::MsSansSerif,
                  .height = 16,
                  .colour = clGreen,
                  .bold = true,
                  .italic = true}});

    // The timers start switched off with a starts count of 0, so none ticks until the game enables
    // one.
    add({.name = "Timer1", .kind = Kind::Timer, .interval = kTimer1Ms});
    add({.name = "Timer2", .kind = Kind::Timer, .interval = kTimer2Ms});
    add({.name = "Timer3", .kind = Kind::Timer, .interval = kTimer3Ms});
    assert(i == components.size());
}

// The assert guards the range 1 to 32 only when assertions are compiled in.
Component& Form::Shape(int n) {
    assert(n >= 1 && n <= 32 && "shapes are numbered 1 to 32");
    return components[static_cast<std::size_t>(shapeIndex_[static_cast<std::size_t>(n)])];
}

const Component& Form::Shape(int n) const {
    assert(n >= 1 && n <= 32 && "shapes are numbered 1 to 32");
    return components[static_cast<std::size_t>(shapeIndex_[static_cast<std::size_t>(n)])];
}

// Reuses the const search; casting the result back is valid because this Form is not const here.
Component& Form::byName(std::string_view name) {
    return const_cast<Component&>(std::as_const(*this).byName(name));
}

// Linear search over the 45 components, returning the first whose name matches. When assertions
// are compiled out, an unknown name yields components[0], Image1.
const Component& Form::byName(std::string_view name) const {
    for (const Component& c : components) {
        if (c.name == name) return c;
    }
    assert(false && "no component of that name");
    return components[0];
}

}  // namespace core
