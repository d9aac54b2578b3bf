// SPDX-License-Identifier: MIT
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "platform/sdl/window_systems.h"

namespace platform::sdl {
namespace {

XErrorHandler previous = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous != nullptr ? previous(display, error) : 0;
}

// A guard against a race in SDL 2.26 on X11. While SDL waits for events it
// wakes itself with a message sent, over a second connection to the X server,
// to one of our windows; when that window has just been destroyed (a message
// box closed with a key, the main window at the end) the server answers the
// late message with BadWindow, and Xlib's default handler ends the process
// with exit code 1 (the error surfaces when SDL closes that connection at
// SDL_Quit, after it has put back the handler it found). The message is of no
// use by then, so that one error is ignored; every other X error goes on to
// the handler that was there before. Set before SDL_Init, so that SDL keeps
// it as the handler it chains to and puts back. Harmless where X is not used.
void tolerateLateWakeups() {
    previous = XSetErrorHandler(onXError);
}

// The descriptor of the connection to the X server that `window` lives on,
// or -1 if it is not an X11 window.
int x11Connection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

// Makes a hidden `window` a dialog for the window manager: a title bar with
// the close button only, no resizing, kept above the window it belongs to
// (set with SDL_SetWindowModalFor).
void makeDialog(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Window x = info.info.x11.window;
    Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, x, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&dialog), 1);
    // Motif's hints, which window managers still read: the box may be moved
    // and closed, nothing else; a title bar with the close button and a border.
    enum : unsigned long {
        kFunctions = 1L << 0,
        kDecorations = 1L << 1,
        kMove = 1L << 2,
        kClose = 1L << 5,
        kBorder = 1L << 1,
        kTitle = 1L << 3,
        kMenu = 1L << 4,
    };
    unsigned long hints[5] = {kFunctions | kDecorations, kMove | kClose, kBorder | kTitle | kMenu,
                              0, 0};
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, x, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    // The position the box asks for is its client area's, centred over the
    // game's: the frame goes around it. (A window manager would otherwise put
    // the frame's corner there, and the box would sit a title bar too low;
    // SDL learns the frame only once the box is shown.)
    if (XSizeHints* size = XAllocSizeHints()) {
        long supplied = 0;
        XGetWMNormalHints(display, x, size, &supplied);
        size->flags |= PWinGravity;
        size->win_gravity = StaticGravity;
        XSetWMNormalHints(display, x, size);
        XFree(size);
    }
    XFlush(display);
}

// The X server's key event or change of the keyboard's window in `message`.
std::optional<SystemKey> x11KeyOf(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& e = message.msg.x11.event;
    // Keycode 0 is no key: a character an input method composed.
    if ((e.type == KeyPress || e.type == KeyRelease) && e.xkey.keycode == 0) return std::nullopt;
    switch (e.type) {
        case KeyPress:
            return SystemKey{SystemKey::Kind::Down, e.xkey.keycode};
        case KeyRelease:
            return SystemKey{SystemKey::Kind::Up, e.xkey.keycode};
        case KeymapNotify:
            // Right after a window of ours got the keyboard: which keys are
            // down at that moment.
            return SystemKey{SystemKey::Kind::KeyboardIn, 0};
        default:
            return std::nullopt;
    }
}

// Whether the key `code` was up when one of our windows got the keyboard, as
// the X server's message of that moment (KeymapNotify) tells.
bool x11KeyUp(const SDL_SysWMmsg& message, unsigned code) {
    const XEvent& e = message.msg.x11.event;
    if (message.subsystem != SDL_SYSWM_X11 || e.type != KeymapNotify || code > 255) return false;
    return (static_cast<unsigned char>(e.xkeymap.key_vector[code / 8]) & (1U << (code % 8))) == 0;
}

// The desktop's scale as X11 desktops say it: Xft.dpi in the resources of
// the screen (xrdb), 96 for 100 %, 192 for 200 %; 1 where none is said, and
// never below.
double xftScale(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 1.0;
    // The resources as they were when SDL opened the display.
    const char* resources = XResourceManagerString(info.info.x11.display);
    if (resources == nullptr) return 1.0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr) return 1.0;
    double dpi = 0;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) == True &&
        value.addr != nullptr) {
        // A whole or decimal number of dots per inch, whatever the locale.
        const std::string_view text(value.addr);
        if (std::from_chars(text.data(), text.data() + text.size(), dpi).ec != std::errc{}) dpi = 0;
    }
    XrmDestroyDatabase(database);
    return std::max(1.0, dpi / 96.0);
}

class X11 final : public WindowSystem {
  public:
    std::string_view driver() const override { return "x11"; }
    void prepare() const override {
        tolerateLateWakeups();
        composeNothing();
    }
    void markAsDialog(SDL_Window* box, SDL_Window*) const override { makeDialog(box); }
    double desktopScale(SDL_Window* window) const override { return xftScale(window); }
    int connection(SDL_Window* window) const override { return x11Connection(window); }
    bool tellsKeys() const override { return true; }
    std::optional<SystemKey> keyOf(const SDL_SysWMmsg& message) const override {
        return x11KeyOf(message);
    }
    bool upOnArrival(const SDL_SysWMmsg& message, unsigned code) const override {
        return x11KeyUp(message, code);
    }
};

}  // namespace

const WindowSystem& x11WindowSystem() {
    static const X11 system;
    return system;
}

}  // namespace platform::sdl
