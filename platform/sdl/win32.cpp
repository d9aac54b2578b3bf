// SPDX-License-Identifier: MIT
#include <SDL_syswm.h>
#include <windows.h>

#include <optional>

#include "platform/sdl/window_systems.h"

namespace platform::sdl {
namespace {

HWND handleOf(SDL_Window* window) {
    if (window == nullptr) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
    return info.info.win.window;
}

// Makes a hidden `window` a dialog as Windows' own message boxes are: a
// title bar with the close button only, and, where `owner` is given, owned
// by it, so that it stays above the game's window and goes with it (SDL 2.26
// sets no owner on Windows for SDL_SetWindowModalFor).
void makeDialog(SDL_Window* window, SDL_Window* owner) {
    const HWND box = handleOf(window);
    if (box == nullptr) return;
    if (const HWND parent = handleOf(owner)) {
        SetWindowLongPtrW(box, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(parent));
    }
    // No minimise or maximise button, no icon in the title bar.
    const LONG style = GetWindowLongW(box, GWL_STYLE);
    SetWindowLongW(box, GWL_STYLE, style & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    const LONG extended = GetWindowLongW(box, GWL_EXSTYLE);
    SetWindowLongW(box, GWL_EXSTYLE, extended | WS_EX_DLGMODALFRAME);
    SetWindowPos(box, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Windows' key message in `message`, if it is one; a key's code is its scan
// code with the extended-key flag, or, for a key without a scan code, its
// virtual key above them.
std::optional<SystemKey> win32KeyOf(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_WINDOWS) return std::nullopt;
    const auto virtualKey = static_cast<std::uint16_t>(message.msg.win.wParam & 0xFF);
    auto code = static_cast<unsigned>((message.msg.win.lParam >> 16) & 0x1FF);
    if ((code & 0xFF) == 0) code = 0x200 + virtualKey;
    switch (message.msg.win.msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return SystemKey{SystemKey::Kind::Down, code, virtualKey};
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return SystemKey{SystemKey::Kind::Up, code, virtualKey};
        default:
            return std::nullopt;
    }
}

// The screen's dots per inch: 96 are 100 %.
int screenDpi() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return 96;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// Whether the screen's scale is a whole number.
bool wholeScreenScale() {
    return screenDpi() % 96 == 0;
}

class Win32 final : public WindowSystem {
  public:
    std::string_view driver() const override { return "windows"; }
    void prepare() const override {
        // The manifest declares the game DPI-aware: Windows does not stretch
        // its pictures, blurred; it scales them itself. At a whole scale
        // (200 %) SDL counts window sizes in points, as on Wayland, and the
        // presenter draws every pixel as a square of device pixels, 2 x 2.
        // At any other (150 %) SDL counts device pixels, and the game makes
        // its windows larger by the scale itself (desktopScale).
        if (wholeScreenScale()) SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
    }
    double desktopScale(SDL_Window*) const override {
        const int dpi = screenDpi();
        return dpi % 96 == 0 || dpi < 96 ? 1.0 : dpi / 96.0;
    }
    void markAsDialog(SDL_Window* box, SDL_Window* owner) const override { makeDialog(box, owner); }
    // The window's surface has its size in points, which on a scaled screen
    // is less than its device pixels: there a renderer draws.
    bool surfaceFits(SDL_Window* window) const override {
        int pointsWide = 0, pointsHigh = 0, pixelsWide = 0, pixelsHigh = 0;
        SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
        SDL_GetWindowSizeInPixels(window, &pixelsWide, &pixelsHigh);
        return pointsWide == pixelsWide && pointsHigh == pixelsHigh;
    }
    bool tellsKeys() const override { return true; }
    std::optional<SystemKey> keyOf(const SDL_SysWMmsg& message) const override {
        return win32KeyOf(message);
    }
};

}  // namespace

const WindowSystem& win32WindowSystem() {
    static const Win32 system;
    return system;
}

}  // namespace platform::sdl
