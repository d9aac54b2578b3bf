// SPDX-License-Identifier: MIT
#include "platform/sdl/win32.h"

#include <SDL_syswm.h>
#include <windows.h>

namespace platform::sdl {
namespace {

HWND handleOf(SDL_Window* window) {
    if (window == nullptr) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
    return info.info.win.window;
}

}  // namespace

void markAsDialog(SDL_Window* window, SDL_Window* owner) {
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

std::optional<SystemKey> win32KeyOf(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_WINDOWS) return std::nullopt;
    const auto code = static_cast<unsigned>((message.msg.win.lParam >> 16) & 0x1FF);
    switch (message.msg.win.msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return SystemKey{SystemKey::Kind::Down, code};
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return SystemKey{SystemKey::Kind::Up, code};
        default:
            return std::nullopt;
    }
}

}  // namespace platform::sdl
