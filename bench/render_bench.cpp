// SPDX-License-Identifier: MIT
// What drawing costs: one plane step as the window redraws it (the damage of
// a one-pixel move, drawn and ready to present), a new caption, and the whole
// client area. Flat pictures of the real sizes stand in for the built-in ones:
// the renderer copies pixels without looking at them.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "draw/damage.h"
#include "draw/renderer.h"
#include "draw/sharp_scale.h"

namespace {

class FlatPictures final : public draw::PictureSource {
  public:
    FlatPictures() {
        const std::array<std::array<int, 2>, 6> sizes{
            {{600, 500}, {126, 53}, {137, 155}, {124, 48}, {124, 48}, {412, 461}}};
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            images_[i] = draw::PixelBuffer(sizes[i][0], sizes[i][1],
                                           0x00102030u + static_cast<std::uint32_t>(i));
        }
    }
    draw::ImageView picture(assets::Picture id) const override {
        return draw::viewOf(images_.at(static_cast<std::size_t>(id)));
    }

  private:
    std::array<draw::PixelBuffer, 6> images_;
};

core::Form climbing() {
    core::Form form;
    form.ImageS().visible = false;
    form.ImageL().visible = true;
    form.Label1().caption = " Fehler: 0";
    return form;
}

void drawDamage(draw::Renderer& renderer, const core::Form& before, const core::Form& after,
                draw::PixelBuffer& screen) {
    for (const draw::Rect& r : draw::damage(before.components, after.components)) {
        renderer.draw(after.components, screen, r);
    }
}

// A climb tick at the runway: the plane over the background and the star's place.
void BM_PlaneStep(benchmark::State& state) {
    FlatPictures pictures;
    draw::Renderer renderer(pictures);
    draw::PixelBuffer screen(core::Form::kClientWidth, core::Form::kClientHeight);
    core::Form a = climbing();
    core::Form b = a;
    b.ImageL().top -= 1;
    renderer.draw(a.components, screen, screen.bounds());
    for (auto _ : state) {
        drawDamage(renderer, a, b, screen);
        std::swap(a, b);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
}
BENCHMARK(BM_PlaneStep);

// A drift tick over Label1 and its caption (drawn from the cache).
void BM_PlaneStepOverCaption(benchmark::State& state) {
    FlatPictures pictures;
    draw::Renderer renderer(pictures);
    draw::PixelBuffer screen(core::Form::kClientWidth, core::Form::kClientHeight);
    core::Form a = climbing();
    a.ImageL().left = 250;
    a.ImageL().top = 470;
    core::Form b = a;
    b.ImageL().left += 1;
    renderer.draw(a.components, screen, screen.bounds());
    for (auto _ : state) {
        drawDamage(renderer, a, b, screen);
        std::swap(a, b);
        benchmark::DoNotOptimize(screen.pixels.data());
    }
}
BENCHMARK(BM_PlaneStepOverCaption);

// A caption never drawn before: wrap, glyphs and blend (the error count, a typed symbol).
void BM_NewCaption(benchmark::State& state) {
    FlatPictures pictures;
    draw::Renderer renderer(pictures);
    draw::PixelBuffer screen(core::Form::kClientWidth, core::Form::kClientHeight);
    core::Form form = climbing();
    int n = 0;
    for (auto _ : state) {
        form.Label1().caption = " Fehler: " + std::to_string(1000000 + n++);
        renderer.draw(form.components, screen, draw::Rect{184, 480, 209, 25});
        benchmark::DoNotOptimize(screen.pixels.data());
    }
}
BENCHMARK(BM_NewCaption);

// The whole client area of the pairs scene: exposure, resize, the landing.
void BM_WholePairsScene(benchmark::State& state) {
    FlatPictures pictures;
    draw::Renderer renderer(pictures);
    draw::PixelBuffer screen(core::Form::kClientWidth, core::Form::kClientHeight);
    core::Form form;
    form.Image1().visible = false;
    form.ImageS().visible = false;
    form.Image3().visible = false;
    form.Image2().visible = true;
    for (int n = 1; n <= 32; ++n) {
        form.Shape(n).visible = true;
        form.Shape(n).brushColour = core::clRed;
        form.Shape(n).brushStyle = n % 2 ? core::BrushStyle::DiagCross : core::BrushStyle::Solid;
    }
    form.Label2().visible = true;
    form.Label3().visible = true;
    form.Label4().visible = true;
    for (auto _ : state) {
        renderer.draw(form.components, screen, screen.bounds());
        benchmark::DoNotOptimize(screen.pixels.data());
    }
}
BENCHMARK(BM_WholePairsScene);

// The whole client area at a desktop's scale, as the presenter shows it
// (whole squares at 200 %, sharp bilinear at 125, 150 and 175 %): the
// scale in percent is the argument.
void BM_WholeFrameAtScale(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100.0;
    draw::PixelBuffer frame(core::Form::kClientWidth, core::Form::kClientHeight);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        frame.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFFu;
    }
    const int wide = draw::devicePixelsFor(frame.width, scale);
    const int high = draw::devicePixelsFor(frame.height, scale);
    const draw::SharpScale scaler =
        draw::isWhole(scale)
            ? draw::SharpScale(frame.width, frame.height, wide, high, static_cast<int>(scale))
            : draw::SharpScale(frame.width, frame.height, wide, high);
    draw::PixelBuffer shown(wide, high);
    for (auto _ : state) {
        scaler.draw(frame, shown.bounds(), shown);
        benchmark::DoNotOptimize(shown.pixels.data());
    }
    state.counters["device pixels"] = static_cast<double>(wide) * high;
}
BENCHMARK(BM_WholeFrameAtScale)
    ->Arg(125)
    ->Arg(150)
    ->Arg(175)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
