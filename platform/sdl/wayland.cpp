// SPDX-License-Identifier: MIT
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cstdint>

#include "platform/sdl/wayland_keys.h"
#include "platform/sdl/window_systems.h"

namespace platform::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_WAYLAND)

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

// Takes a window off a Wayland desktop for good, before SDL_DestroyWindow,
// where SDL would leave a piece of it behind. Called by whoever destroys an
// SDL window while the game goes on (a message box when it closes, the game's
// window before the error box), right after SDL_HideWindow.
//
// SDL 2.24 to 2.26 hand a window's title bar and close button to libdecor,
// and on hiding only make libdecor's frame invisible; destroying the window
// frees SDL's data but never the frame, which keeps the window's shell role
// (its xdg_surface and xdg_toplevel) and, as the receiver of their events, a
// pointer to that freed data. A compositor that animates closing windows and
// leaves title bars to the program (Weston, GNOME) keeps the closed box
// around for the animation, and when the game's window takes the keyboard
// back it tells the box it is no longer active: SDL's handler of that event
// reads the freed data and the game crashes. Destroying the role here, while SDL still hands
// it out, tells the compositor the window is gone, so no event for it
// follows, and drops any that are already on their way. Neither SDL nor
// libdecor uses these two objects afterwards: SDL 2.26 never releases the
// frame, and libdecor touches them only through SDL's calls on the frame.
//
// Does nothing on X11, for a window that is not hidden, with an SDL that
// releases the frame itself when hiding (before 2.24, and from 2.28 on), and
// where SDL needs no libdecor (a compositor that draws title bars itself).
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

class Wayland final : public WindowSystem {
  public:
    std::string_view driver() const override { return "wayland"; }
    void prepare() const override { composeNothing(); }
    // From the game's window on, in it and in the boxes. It asks the
    // compositor, which may not answer: the caller's time limit is on.
    void windowMade(SDL_Window* window) const override { watchHeldKeys(window); }
    void destroying(SDL_Window* window) const override { releaseShellRole(window); }
    void pumped() const override { pushHeldKeyRepeats(); }
    int waitTimeout(int timeout) const override { return heldKeyTimeout(timeout); }
    bool passOver(const SDL_KeyboardEvent& key) const override {
        return platform::sdl::passOver(key);
    }
    Uint32 keyMarkType() const override { return keyMarkEvent(); }
    std::optional<SystemKey> keptBySdl(const SDL_Event& mark) const override {
        return keptKey(mark);
    }
};

}  // namespace

const WindowSystem& waylandWindowSystem() {
    static const Wayland system;
    return system;
}

}  // namespace platform::sdl
