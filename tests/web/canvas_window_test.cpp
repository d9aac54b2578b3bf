// SPDX-License-Identifier: MIT
// The web page's canvas: the window model as the renderer draws it, only what
// changed, and the message boxes drawn over it and taken away again.
#include "platform/web/canvas_window.h"

#include <gtest/gtest.h>

#include <string>

#include "core/texts.h"

namespace platform::web {

using core::Component;
using core::Form;
using draw::AssetPictures;
using draw::BoxStyle;
using draw::intersect;
using draw::PixelBuffer;
using draw::Rect;
using draw::Renderer;
using draw::unite;
namespace texts = core::texts;

namespace {

// The reference picture: a fresh renderer draws all of the form's components over a whole
// client-size buffer, the picture the canvas must match pixel for pixel.
PixelBuffer rendered(const Form& form) {
    const AssetPictures pictures;
    Renderer renderer(pictures);
    PixelBuffer buffer(Form::kClientWidth, Form::kClientHeight);
    renderer.draw(form.components, buffer, buffer.bounds());
    return buffer;
}

// True when every pixel of `r` equals `rgb`; an empty `r` gives true. `r` must lie within `b`.
bool allOf(const PixelBuffer& b, Rect r, std::uint32_t rgb) {
    for (int y = r.y; y < r.bottom(); ++y) {
        for (int x = r.x; x < r.right(); ++x) {
            if (b.at(x, y) != rgb) return false;
        }
    }
    return true;
}

// Unites the rects into one, starting from a default Rect, so an empty list gives that default.
Rect unionOf(const std::vector<Rect>& rects) {
    Rect all;
    for (const Rect& r : rects) all = unite(all, r);
    return all;
}

TEST(CanvasWindowTest, TheModelShowsOnlyOnceTheWindowIsShownAndThenOnlyWhatChanged) {
    Form form;
    CanvasWindow window(form);
    // Before show() an update leaves the canvas black, yet the first takeChanged() still reports
    // the whole canvas.
    window.update();
    EXPECT_TRUE(allOf(window.pixels(), window.pixels().bounds(), 0)) << "black before show()";
    EXPECT_EQ(unionOf(window.takeChanged()), window.pixels().bounds());

    window.show();
    EXPECT_EQ(window.pixels().pixels, rendered(form).pixels);
    EXPECT_EQ(unionOf(window.takeChanged()), window.pixels().bounds());

    // With the model unchanged, a second update reports no rects at all.
    window.update();
    EXPECT_TRUE(window.takeChanged().empty()) << "nothing changed";

    // Hiding one image while moving and showing another must report only the union of the two
    // areas, not the whole canvas.
    form.ImageS().visible = false;
    form.ImageL().top = 380;
    form.ImageL().visible = true;
    window.update();
    EXPECT_EQ(window.pixels().pixels, rendered(form).pixels);
    const Rect changed = unionOf(window.takeChanged());
    EXPECT_EQ(changed, unite(Rect{76, 412, 133, 53}, Rect{80, 380, 125, 49}));
}

TEST(CanvasWindowTest, ABoxSitsInTheMiddleOfTheCanvasAndLeavesNoTrace) {
    Form form;
    CanvasWindow window(form);
    window.show();
    // Clears the whole-canvas change of show(), so that only the box's own change is measured
    // below.
    window.takeChanged();
    const PixelBuffer scene = window.pixels();

    // Both looks of the box: the default one and BoxStyle{true}.
    for (const BoxStyle style : {BoxStyle{}, BoxStyle{true}}) {
        window.openBox(texts::kIntroduction, texts::kBoxCaption, style);
        const Rect box = window.boxRect();
        SCOPED_TRACE(std::to_string(box.w) + " x " + std::to_string(box.h));
        EXPECT_TRUE(intersect(box, window.pixels().bounds()) == box) << "within the canvas";
        // Within one pixel, since halving an odd width or height rounds down.
        EXPECT_NEAR(box.x + box.w / 2, Form::kClientWidth / 2, 1);
        EXPECT_NEAR(box.y + box.h / 2, Form::kClientHeight / 2, 1);
        EXPECT_EQ(unionOf(window.takeChanged()), box);
        // Outside the box, the scene; inside, the box's own face.
        PixelBuffer outside = window.pixels();
        // Pastes the scene back into the box's area, so the comparison below checks only the
        // pixels outside the box.
        for (int y = box.y; y < box.bottom(); ++y) {
            std::copy_n(scene.row(y) + box.x, box.w, outside.row(y) + box.x);
        }
        EXPECT_EQ(outside.pixels, scene.pixels);
        EXPECT_TRUE(allOf(window.pixels(), Rect{box.x + 2, box.bottom() - 8, 20, 6}, 0xE4E4E4))
            << "the footer's colour at the bottom left";

        // Closing must give back the scene exactly and report the box's area as changed.
        window.closeBox();
        EXPECT_FALSE(window.boxOpen());
        EXPECT_EQ(window.pixels().pixels, scene.pixels);
        EXPECT_EQ(unionOf(window.takeChanged()), box);
    }
}

TEST(CanvasWindowTest, ChangesUnderAnOpenBoxStayBeneathIt) {
    Form form;
    CanvasWindow window(form);
    window.show();
    // No takeChanged() here: this test looks only at pixels, not at what was reported.
    window.openBox(texts::kLanding, texts::kBoxCaption, BoxStyle{});
    const PixelBuffer withBox = window.pixels();
    const Rect box = window.boxRect();
    // The emblem lies partly under the landing box: hiding it redraws only outside the box.
    const Component& emblem = form.Image3();
    // The two asserts hold the premise: the emblem overlaps the box but is not wholly inside it.
    ASSERT_FALSE(
        intersect(box, Rect{emblem.left, emblem.top, emblem.width, emblem.height}).empty());
    ASSERT_NE(intersect(box, Rect{emblem.left, emblem.top, emblem.width, emblem.height}),
              (Rect{emblem.left, emblem.top, emblem.width, emblem.height}));
    form.Image3().visible = false;
    window.update();
    // Every pixel inside the box stays as it was before the emblem was hidden.
    for (int y = box.y; y < box.bottom(); ++y) {
        for (int x = box.x; x < box.right(); ++x) {
            ASSERT_EQ(window.pixels().at(x, y), withBox.at(x, y)) << x << ", " << y;
        }
    }
    window.closeBox();
    // After closing, the whole canvas matches a fresh render without the emblem, so the part under
    // the box is redrawn then.
    EXPECT_EQ(window.pixels().pixels, rendered(form).pixels);
}

TEST(CanvasWindowTest, ThePointerFindsTheButtonsOfTheBox) {
    Form form;
    CanvasWindow window(form);
    EXPECT_EQ(window.hit(300, 250), CanvasWindow::Hit::Nothing) << "no box";
    window.openBox("Datei string.txt kann nicht erstellt werden.", texts::kProgramName,
                   BoxStyle{true});
    const Rect box = window.boxRect();
    const PixelBuffer before = window.pixels();
    // The OK button is at the bottom right, the close button at the top right.
    const int okX = box.right() - 1 - 20 - 88 / 2;
    const int okY = box.bottom() - 1 - 12 - 28 / 2;
    EXPECT_EQ(window.hit(okX, okY), CanvasWindow::Hit::Ok);
    // The button the page's tests tap: 88 x 28, 20 from the right and 12 from the bottom.
    EXPECT_EQ(window.okButton(),
              (Rect{box.right() - 1 - 20 - 88, box.bottom() - 1 - 12 - 28, 88, 28}));
    // Near the top right corner, where the close button is.
    EXPECT_EQ(window.hit(box.right() - 10, box.y + 10), CanvasWindow::Hit::Close);
    EXPECT_EQ(window.hit(box.x + 10, box.y + 60), CanvasWindow::Hit::Nothing);
    // One pixel left of the box, at the OK button's height.
    EXPECT_EQ(window.hit(box.x - 1, okY), CanvasWindow::Hit::Nothing);

    window.takeChanged();
    window.pushButton(true);
    // 30 left of and 10 above the OK centre, which is still inside the 88 x 28 button.
    EXPECT_NE(window.pixels().at(okX - 30, okY - 10), before.at(okX - 30, okY - 10))
        << "the pushed button looks pushed";
    // Pushing the button reports the whole box as changed.
    EXPECT_EQ(unionOf(window.takeChanged()), box);
    window.pushButton(false);
    // Releasing the button gives back the box exactly as it was before.
    EXPECT_EQ(window.pixels().pixels, before.pixels);
    window.closeBox();
    EXPECT_TRUE(window.okButton().empty()) << "no box, no button";
}

}  // namespace
}  // namespace platform::web
