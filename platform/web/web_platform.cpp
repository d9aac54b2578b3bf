// SPDX-License-Identifier: MIT
#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>

#include "core/cp1252.h"
#include "core/texts.h"
#include "platform/web/page_codes.h"

// The page's side of each call is in page.js (Module.wf). The numbers that
// pass between the two are those of page_codes.h.

// Puts the rectangle x, y, w, h of the canvas-sized RGBA pixels at `rgba` on
// the canvas, which it makes width x height first where it is not.
EM_JS(void, wf_put, (const void* rgba, int width, int height, int x, int y, int w, int h),
      { Module.wf.put(rgba, width, height, x, y, w, h); });

// The canvas's size in device pixels that the page's layout asks for, in
// wh[0], wh[1]: the picture's size on the screen.
EM_JS(void, wf_canvas_size, (int* wh), {
    var size = Module.wf.canvasSize();
    HEAP32[wh >> 2] = size[0];
    HEAP32[(wh >> 2) + 1] = size[1];
});

// Takes the oldest event of the page's queue and returns its PageEventCode
// (Nothing when the queue is empty). A key's `code` and `key` come as UTF-8
// (an on-screen key's name as its `code`), a pointer's canvas position in
// xy[0], xy[1].
EM_JS(int, wf_take_event, (char* code, int codeSize, char* key, int keySize, int* xy),
      { return Module.wf.takeEvent(code, codeSize, key, keySize, xy); });

// Sleeps `ms` milliseconds (for ever if negative) without blocking the page;
// with `wakeOnInput`, no longer than until the page has an event queued.
EM_ASYNC_JS(void, wf_sleep, (double ms, int wakeOnInput),
            { await Module.wf.sleep(ms, wakeOnInput); });

// Hands `size` bytes at `bytes` to the browser's download as the file `name`.
// Returns 0 if the browser refused.
EM_JS(int, wf_download, (const char* name, const void* bytes, int size),
      { return Module.wf.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)); });

// The page address's `seconds` parameter, or NaN.
EM_JS(double, wf_fixed_seconds, (), { return Module.wf.fixedSeconds(); });

// Tells the page what the game is doing, for the page's tests: a PageNote,
// with the caption when a box opened.
EM_JS(void, wf_note, (int what, const char* text),
      { Module.wf.note(what, text ? UTF8ToString(text) : ""); });

// Tells the page which on-screen keys the window's scene needs (KeySet).
EM_JS(void, wf_key_set, (int keys), { Module.wf.keySet(keys); });

namespace platform::web {

using core::Component;
using core::cp1252ToUtf8;
using core::InputEvent;
using core::KeyEvent;
using core::KeyRouter;
using core::Time;
using draw::BoxStyle;
using draw::PixelBuffer;
using draw::Rect;
namespace texts = core::texts;
namespace vk = core::vk;

namespace {

constexpr int kCodeSize = 32;

void note(PageNote what, const char* text = nullptr) {
    wf_note(static_cast<int>(what), text);
}

double millisecondsOf(Time t) {
    return std::chrono::duration<double, std::milli>(t).count();
}

std::uint32_t rgbaOf(std::uint32_t rgb) {
    // Bytes R, G, B, A in memory on a little-endian machine.
    return 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

}  // namespace

WebPlatform::WebPlatform(CanvasWindow& window, std::string_view programName,
                         std::function<void(int)> pausing)
    : window_(window), programName_(programName), pausing_(std::move(pausing)) {}

Time WebPlatform::now() {
    return std::chrono::duration_cast<Time>(
        std::chrono::duration<double, std::milli>(emscripten_get_now()));
}

std::int64_t WebPlatform::calendarSeconds() {
    const double fixed = wf_fixed_seconds();
    if (std::isfinite(fixed)) return static_cast<std::int64_t>(fixed);
    return static_cast<std::int64_t>(std::time(nullptr));
}

void WebPlatform::flush() {
    const PixelBuffer& pixels = window_.pixels();
    std::vector<Rect> changed = window_.takeChanged();
    // The canvas has as many pixels as the picture covers on the screen; the
    // game's pixels are scaled to them (draw/sharp_scale.h).
    int size[2] = {pixels.width, pixels.height};
    wf_canvas_size(size);
    size[0] = std::max(1, size[0]);
    size[1] = std::max(1, size[1]);
    if (!scale_ || scale_->toWidth() != size[0] || scale_->toHeight() != size[1]) {
        scale_.emplace(draw::SharpScale::fitting(pixels.width, pixels.height, size[0], size[1]));
        shown_ = PixelBuffer(size[0], size[1]);
        rgba_.assign(shown_.pixels.size(), 0xFF000000u);
        changed.assign(1, pixels.bounds());
    }
    for (const Rect& r : changed) {
        const Rect d = scale_->reach(r);
        if (d.empty()) continue;
        scale_->draw(pixels, d, shown_);
        for (int y = d.y; y < d.bottom(); ++y) {
            const std::uint32_t* from = shown_.row(y) + d.x;
            std::uint32_t* to = rgba_.data() + static_cast<std::size_t>(y) * shown_.width + d.x;
            for (int i = 0; i < d.w; ++i) to[i] = rgbaOf(from[i]);
        }
        wf_put(rgba_.data(), shown_.width, shown_.height, d.x, d.y, d.w, d.h);
    }
}

void WebPlatform::present() {
    window_.update();
    flush();
    const KeySet keys = keySetOf(window_.form());
    if (keys != keySet_) {
        keySet_ = keys;
        wf_key_set(static_cast<int>(keys));
    }
}

std::optional<WebPlatform::PageEvent> WebPlatform::takeEvent() {
    for (;;) {
        char code[kCodeSize];
        char key[kCodeSize];
        int xy[2] = {0, 0};
        using enum PageEventCode;
        const auto type =
            static_cast<PageEventCode>(wf_take_event(code, kCodeSize, key, kCodeSize, xy));
        PageEvent event;
        switch (type) {
            case KeyDown:
            case KeyRepeat:
            case KeyUp:
                event.key = KeyEvent{type == KeyDown     ? KeyEvent::Kind::Press
                                     : type == KeyRepeat ? KeyEvent::Kind::Repeat
                                                         : KeyEvent::Kind::Release,
                                     webVirtualKey(code, key)};
                return event;
            case PointerDown:
            case PointerUp:
                event.type =
                    type == PointerDown ? PageEvent::Type::PointerDown : PageEvent::Type::PointerUp;
                event.x = xy[0];
                event.y = xy[1];
                return event;
            case ScreenKeyDown:
            case ScreenKeyRepeat:
            case ScreenKeyUp:
                // The page names only keys it has; any other name is no key.
                if (const std::optional<std::uint16_t> vk = onScreenVirtualKey(code)) {
                    event.key = KeyEvent{type == ScreenKeyDown     ? KeyEvent::Kind::Press
                                         : type == ScreenKeyRepeat ? KeyEvent::Kind::Repeat
                                                                   : KeyEvent::Kind::Release,
                                         *vk};
                    return event;
                }
                break;
            default:
                return std::nullopt;
        }
    }
}

std::optional<InputEvent> WebPlatform::poll() {
    present();
    while (std::optional<PageEvent> event = takeEvent()) {
        // The pointer means something only to a message box.
        if (event->type != PageEvent::Type::Key) continue;
        if (router_.route(event->key) == KeyRouter::Route::Game) {
            note(PageNote::KeyTaken);
            return InputEvent{InputEvent::Type::Key, event->key.key};
        }
    }
    return std::nullopt;
}

bool WebPlatform::wait(std::optional<Time> deadline) {
    present();
    if (deadline) {
        const double left = millisecondsOf(*deadline - now());
        if (left > 0) wf_sleep(left, 1);
    } else {
        wf_sleep(-1, 1);
    }
    return true;
}

void WebPlatform::repaintPicture(const Component&) {
    present();
}

void WebPlatform::repaintWindow() {
    present();
}

void WebPlatform::pauseBegan(int milliseconds) {
    if (pausing_) pausing_(milliseconds);
    note(PageNote::PauseBegan);
}

void WebPlatform::pauseEnded() {
    note(PageNote::PauseEnded);
}

void WebPlatform::idle(Time until) {
    // Nothing of the game runs meanwhile; the page keeps the keys.
    for (Time t = now(); t < until; t = now()) wf_sleep(millisecondsOf(until - t), 0);
}

void WebPlatform::runBox(std::string_view text, std::string_view caption, BoxStyle style) {
    present();
    window_.openBox(text, caption, style);
    const KeyRouter::OpenBox box(router_);
    flush();
    note(PageNote::BoxOpened, cp1252ToUtf8(caption).c_str());
    CanvasWindow::Hit pressedOn = CanvasWindow::Hit::Nothing;
    // The page's queue holds the keys that wait for the game, then those
    // typed while the box is open; what follows the key that closes the box
    // stays there for the game.
    for (bool open = true; open;) {
        const std::optional<PageEvent> event = takeEvent();
        if (!event) {
            wf_sleep(-1, 1);
            flush();  // the page may have woken the box for a new size
            continue;
        }
        switch (event->type) {
            case PageEvent::Type::Key:
                open = router_.route(event->key) != KeyRouter::Route::ClosesBox;
                break;
            case PageEvent::Type::PointerDown:
                pressedOn = window_.hit(event->x, event->y);
                window_.pushButton(pressedOn == CanvasWindow::Hit::Ok);
                break;
            case PageEvent::Type::PointerUp: {
                // A click is a press and a release on the same button.
                const CanvasWindow::Hit hit = window_.hit(event->x, event->y);
                open = hit == CanvasWindow::Hit::Nothing || hit != pressedOn;
                pressedOn = CanvasWindow::Hit::Nothing;
                window_.pushButton(false);
                break;
            }
        }
        flush();
    }
    window_.closeBox();
    flush();
    note(PageNote::BoxClosed);
}

void WebPlatform::messageBox(std::string_view text, std::string_view caption) {
    runBox(text, caption, BoxStyle{});
}

void WebPlatform::writeFile(std::string_view name, std::string_view bytes) {
    const std::string file(name);
    if (wf_download(file.c_str(), bytes.data(), static_cast<int>(bytes.size())) == 0) {
        throw std::runtime_error(texts::cannotCreate(name));
    }
}

void WebPlatform::showErrorText(std::string_view text) {
    runBox(text, programName_, BoxStyle{true});
}

}  // namespace platform::web
