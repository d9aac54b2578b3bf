// SPDX-License-Identifier: MIT
#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>

#include "core/cp1252.h"
#include "core/texts.h"

// The page's side of each call is in page.js (Module.wf).

// Puts the rectangle x, y, w, h of the canvas-sized RGBA pixels at `rgba` on the canvas.
EM_JS(void, wf_put, (const void* rgba, int width, int height, int x, int y, int w, int h),
      { Module.wf.put(rgba, width, height, x, y, w, h); });

// Takes the oldest event of the page's queue: 0 none, 1 key down, 2 key
// down repeated, 3 key up, 4 pointer down, 5 pointer up, 6 on-screen key
// down, 7 on-screen key down repeated, 8 on-screen key up. A key's `code`
// and `key` come as UTF-8 (an on-screen key's name as its `code`), a
// pointer's canvas position in xy[0], xy[1].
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

// Tells the page what the game is doing, for the page's tests: 1 a box opened
// (`text` its caption), 2 the box closed, 3 a pause began, 4 it ended, 5 the
// game took a key press.
EM_JS(void, wf_note, (int what, const char* text),
      { Module.wf.note(what, text ? UTF8ToString(text) : ""); });

// Tells the page which on-screen keys the window's scene needs (KeySet).
EM_JS(void, wf_key_set, (int keys), { Module.wf.keySet(keys); });

namespace platform::web {
namespace {

constexpr int kCodeSize = 32;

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
    : window_(window),
      programName_(programName),
      pausing_(std::move(pausing)),
      rgba_(window.pixels().pixels.size(), 0xFF000000u) {}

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
    for (const Rect& r : window_.takeChanged()) {
        for (int y = r.y; y < r.bottom(); ++y) {
            const std::uint32_t* from = pixels.row(y) + r.x;
            std::uint32_t* to = rgba_.data() + static_cast<std::size_t>(y) * pixels.width + r.x;
            for (int i = 0; i < r.w; ++i) to[i] = rgbaOf(from[i]);
        }
        wf_put(rgba_.data(), pixels.width, pixels.height, r.x, r.y, r.w, r.h);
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
        const int type = wf_take_event(code, kCodeSize, key, kCodeSize, xy);
        PageEvent event;
        switch (type) {
            case 1:
            case 2:
            case 3:
                event.key = KeyEvent{type == 1   ? KeyEvent::Kind::Press
                                     : type == 2 ? KeyEvent::Kind::Repeat
                                                 : KeyEvent::Kind::Release,
                                     webVirtualKey(code, key)};
                return event;
            case 4:
            case 5:
                event.type = type == 4 ? PageEvent::Type::PointerDown : PageEvent::Type::PointerUp;
                event.x = xy[0];
                event.y = xy[1];
                return event;
            case 6:
            case 7:
            case 8:
                // The page names only keys it has; any other name is no key.
                if (const std::optional<std::uint16_t> vk = onScreenVirtualKey(code)) {
                    event.key = KeyEvent{type == 6   ? KeyEvent::Kind::Press
                                         : type == 7 ? KeyEvent::Kind::Repeat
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
            wf_note(5, nullptr);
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

void WebPlatform::pause(int milliseconds) {
    if (pausing_) pausing_(milliseconds);
    wf_note(3, nullptr);
    // Nothing of the game runs meanwhile; the page keeps the keys.
    const Time end = now() + std::chrono::milliseconds(milliseconds);
    for (Time t = now(); t < end; t = now()) wf_sleep(millisecondsOf(end - t), 0);
    wf_note(4, nullptr);
}

void WebPlatform::runBox(std::string_view text, std::string_view caption, BoxStyle style) {
    present();
    window_.openBox(text, caption, style);
    const KeyRouter::OpenBox box(router_);
    flush();
    wf_note(1, cp1252ToUtf8(caption).c_str());
    CanvasWindow::Hit pressedOn = CanvasWindow::Hit::Nothing;
    // The page's queue holds the keys that wait for the game, then those
    // typed while the box is open; what follows the key that closes the box
    // stays there for the game.
    for (bool open = true; open;) {
        const std::optional<PageEvent> event = takeEvent();
        if (!event) {
            wf_sleep(-1, 1);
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
    wf_note(2, nullptr);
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
