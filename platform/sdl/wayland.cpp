// SPDX-License-Identifier: MIT
#include "platform/sdl/wayland.h"

#include <SDL_syswm.h>
#include <wayland-client-core.h>

#include <cstdint>

namespace scene {
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
namespace {

// Sends an xdg-shell object's destructor request and frees the proxy; any
// event still queued for it is dropped. Both xdg_toplevel and xdg_surface have
// `destroy` as their request 0.
template <typename Object>
void destroyShellObject(Object* object) {
    constexpr std::uint32_t kDestroy = 0;
    auto* proxy = reinterpret_cast<wl_proxy*>(object);
    wl_proxy_marshal_flags(proxy, kDestroy, nullptr, wl_proxy_get_version(proxy),
                           WL_MARSHAL_FLAG_DESTROY);
}

// The SDL releases whose hidden windows keep their libdecor frame to the end.
bool keepsHiddenFrames() {
    SDL_version linked;
    SDL_GetVersion(&linked);
    const int version = SDL_VERSIONNUM(linked.major, linked.minor, linked.patch);
    return version >= SDL_VERSIONNUM(2, 24, 0) && version < SDL_VERSIONNUM(2, 28, 0);
}

}  // namespace

void releaseShellRole(SDL_Window* window) {
    if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0) return;
    if (!keepsHiddenFrames()) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
    // Handed out only while the frame lives: a window never shown has none.
    if (info.info.wl.xdg_toplevel == nullptr || info.info.wl.xdg_surface == nullptr) return;
    // The role object goes before its surface, as xdg-shell asks; SDL then
    // destroys the wl_surface itself.
    destroyShellObject(info.info.wl.xdg_toplevel);
    destroyShellObject(info.info.wl.xdg_surface);
    wl_display_flush(info.info.wl.display);
}
#else
// An SDL without its Wayland driver has no Wayland window to take off.
void releaseShellRole(SDL_Window*) {}
#endif

}  // namespace scene
