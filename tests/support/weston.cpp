// SPDX-License-Identifier: MIT
#include "weston.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

namespace harness {

namespace {

int numberFrom(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

}  // namespace

Weston::Weston(Desktop& desk) : desk_(desk) {
    // The output fills the X screen but for a strip at its right, outside
    // Weston's window.
    scale_ = numberFrom("WF_WESTON_SCALE", 1);
    output_ = draw::Rect{0, 0, numberFrom("WF_WESTON_WIDTH", 800) * scale_,
                         numberFrom("WF_WESTON_HEIGHT", 760) * scale_};
    const draw::Rect screen = desk_.screen();
    outsideX_ = numberFrom("WF_WESTON_OUTSIDE", (output_.right() + screen.right()) / 2);
    const char* resting = std::getenv("WF_WESTON_POINTER");
    std::istringstream(resting != nullptr ? resting : "") >> pointerX_ >> pointerY_;
    // The shell has painted its background and the output has faded in: the
    // bottom right corner is not black and stays as it was.
    std::uint32_t last = 0;
    waitFor("Weston's desktop", 20, [&]() -> Seen {
        const draw::Rect corner{output_.right() - 3, output_.bottom() - 3, 1, 1};
        const std::uint32_t now = desk_.look(corner).row(0)[0];
        const bool steady = now != 0 && now == last;
        last = now;
        if (steady) return fine();
        return "the corner's colour " + std::to_string(now);
    });
}

std::vector<draw::Rect> Weston::pointer() const {
    return {draw::Rect{pointerX_ - 8 * scale_, pointerY_ - 8 * scale_, 40 * scale_, 40 * scale_}};
}

std::vector<draw::Rect> Weston::pointerOn(draw::Rect client) const {
    const draw::Rect r = pointer()[0];
    return {draw::Rect{(r.x - client.x) / scale_ - 1, (r.y - client.y) / scale_ - 1,
                       r.w / scale_ + 2, r.h / scale_ + 2}};
}

std::optional<draw::Rect> Weston::find(const draw::PixelBuffer& picture) {
    return find(picture, look());
}

std::optional<draw::Rect> Weston::find(const draw::PixelBuffer& picture,
                                       const draw::PixelBuffer& look) const {
    return locate(look, picture, scale_, pointer());
}

draw::PixelBuffer Weston::lookAt(draw::Rect client) {
    draw::PixelBuffer seen = desk_.look(client);
    if (scale_ == 1) return seen;
    draw::PixelBuffer small(seen.width / scale_, seen.height / scale_);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) small.row(y)[x] = seen.row(y * scale_)[x * scale_];
    }
    return small;
}

void Weston::clickAt(int x, int y) {
    desk_.movePointer(outsideX_, y);
    std::this_thread::sleep_for(Ms(100));
    desk_.movePointer(x, y);
    std::this_thread::sleep_for(Ms(200));
    desk_.click(x, y);
    pointerX_ = x;
    pointerY_ = y;
}

void Weston::clickCloseButton(draw::Rect client) {
    // 16 pixels left of the client area's right edge, 12 above its top.
    clickAt(client.right() - 16 * scale_, client.y - 12 * scale_);
}

}  // namespace harness
