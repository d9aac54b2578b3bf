// SPDX-License-Identifier: MIT
// The window model: components, creation order and start properties.
#include "core/form.h"

#include <gtest/gtest.h>

#include <set>

#include "core/texts.h"

namespace {

using core::Kind;

TEST(Form, CreationOrderIsThePaintingOrder) {
    const core::Form form;
    const char* order[] = {
        "Image1",  "ImageS",  "Label1",  "Image3",  "ImageL",  "ImageR",  "Image2",  "Shape8",
        "Shape24", "Shape6",  "Shape16", "Shape32", "Shape2",  "Shape30", "Shape22", "Shape28",
        "Shape14", "Shape4",  "Shape26", "Shape10", "Shape20", "Shape31", "Shape27", "Shape12",
        "Shape25", "Shape23", "Shape21", "Shape29", "Shape19", "Shape18", "Shape17", "Shape15",
        "Shape13", "Shape7",  "Shape9",  "Shape5",  "Shape11", "Shape3",  "Shape1",  "Label2",
        "Label3",  "Label4",  "Timer1",  "Timer2",  "Timer3"};
    // The sizes are asserted first, so indexing `order` with every component index stays in
    // bounds.
    ASSERT_EQ(std::size(order), form.components.size());
    for (std::size_t i = 0; i < form.components.size(); ++i) {
        // Streaming `i` names the mismatching position in the failure message.
        EXPECT_EQ(form.components[i].name, order[i]) << i;
    }
}

TEST(Form, PlacesSizesAndStartVisibility) {
    struct Case {
        const char* name;
        Kind kind;
        int left, top, width, height;
        bool visible;
    };
    // A sample of components covering every kind, the pictures and labels that start hidden, and
    // shapes from the first, middle and last of the 32.
    const Case cases[] = {
        {"Image1", Kind::Picture, 3, 3, 593, 473, true},
        {"ImageS", Kind::Picture, 76, 412, 133, 53, true},
        {"Label1", Kind::Label, 184, 480, 209, 25, true},
        {"Image3", Kind::Picture, 440, 24, 145, 161, true},
        {"ImageL", Kind::Picture, 80, 416, 125, 49, false},
        {"ImageR", Kind::Picture, 280, 248, 125, 49, false},
        {"Image2", Kind::Picture, 8, 40, 425, 465, false},
        {"Shape1", Kind::Shape, 184, 56, 30, 30, false},
        {"Shape17", Kind::Shape, 224, 200, 30, 30, false},
        {"Shape32", Kind::Shape, 112, 416, 30, 30, false},
        {"Label2", Kind::Label, 456, 20, 64, 20, false},
        {"Label3", Kind::Label, 512, 20, 64, 20, false},
        {"Label4", Kind::Label, 456, 408, 137, 81, false},
    };
    core::Form form;
    for (const Case& c : cases) {
        // byName looks each component up by its name, so the cases do not depend on creation
        // order.
        const core::Component& comp = form.byName(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(comp.kind, c.kind);
        EXPECT_EQ(comp.left, c.left);
        EXPECT_EQ(comp.top, c.top);
        EXPECT_EQ(comp.width, c.width);
        EXPECT_EQ(comp.height, c.height);
        EXPECT_EQ(comp.visible, c.visible);
    }
    // Among the pictures checked, only ImageS is drawn stretched to its bounds.
    EXPECT_TRUE(form.ImageS().stretch);
    EXPECT_FALSE(form.Image1().stretch || form.Image2().stretch || form.ImageL().stretch);
    // The three timer intervals are in milliseconds, and all three timers start switched off; the
    // event loop tests depend on both.
    EXPECT_EQ(form.Timer1().interval, 36);
    EXPECT_EQ(form.Timer2().interval, 90);
    EXPECT_EQ(form.Timer3().interval, 91);
    EXPECT_FALSE(form.Timer1().enabled || form.Timer2().enabled || form.Timer3().enabled);
}

TEST(Form, LabelsAndBaubles) {
    core::Form form;
    const core::Component& l1 = form.Label1();
    EXPECT_EQ(l1.font.face, core::Face::TimesNewRoman);
    EXPECT_TRUE(l1.font.italic && !l1.font.bold);
    EXPECT_EQ(l1.alignment, core::Alignment::Center);
    EXPECT_TRUE(l1.wordWrap);
    EXPECT_EQ(form.Label2().alignment, core::Alignment::Left);
    EXPECT_TRUE(form.Label2().font.bold && form.Label2().font.italic);
    const core::Component& l4 = form.Label4();
    EXPECT_EQ(l4.caption, core::texts::kHelpHint);
    EXPECT_EQ(l4.colour, core::clSilver);
    EXPECT_EQ(l4.font.colour, core::clGreen);
    EXPECT_EQ(l4.font.height, 16);

    // Every bauble a white-pen circle with a clear brush, no two squares overlapping.
    std::set<std::pair<int, int>> cells;
    // Each pair of shapes is checked once (m starts above n), giving 32 · 31 / 2 = 496 checks.
    for (int n = 1; n <= 32; ++n) {
        const core::Component& s = form.Shape(n);
        EXPECT_EQ(s.name, "Shape" + std::to_string(n));
        EXPECT_EQ(s.penColour, core::clWhite);
        EXPECT_EQ(s.brushStyle, core::BrushStyle::Clear);
        for (int m = n + 1; m <= 32; ++m) {
            const core::Component& o = form.Shape(m);
            // Two 30-by-30 squares overlap when each one's left edge lies left of the other's
            // right edge and each one's top lies above the other's bottom; shapes that only touch
            // do not count as overlapping.
            const bool overlap = s.left < o.left + 30 && o.left < s.left + 30 &&
                                 s.top < o.top + 30 && o.top < s.top + 30;
            EXPECT_FALSE(overlap) << n << " and " << m;
        }
    }
}

TEST(Form, TimerStartsCountOnlyFreshStarts) {
    core::Form form;
    core::Component& t = form.Timer2();
    core::setEnabled(t, true);
    core::setEnabled(t, true);
    // Switching on a timer that is already on leaves `starts` at 1.
    EXPECT_EQ(t.starts, 1u);
    core::setEnabled(t, false);
    core::setEnabled(t, false);
    core::setEnabled(t, true);
    // Switching it off twice and then on again counts as one fresh start, bringing `starts` to 2.
    EXPECT_EQ(t.starts, 2u);
}

}  // namespace
