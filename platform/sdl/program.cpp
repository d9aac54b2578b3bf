// SPDX-License-Identifier: MIT
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "core/form.h"
#include "core/ports.h"
#include "core/texts.h"
#include "platform/sdl/main_window.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/sdl_error.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/show_deadline.h"
#ifdef _WIN32
#include <windows.h>
#endif
#ifdef WF_X11
#include "platform/sdl/x11.h"
#endif

namespace platform::sdl {
namespace {

#ifdef _WIN32
// Whether the screen's scale is a whole number: 96 dots per inch are 100 %.
bool wholeScreenScale() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return true;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi % 96 == 0;
}
#endif

void say(std::string_view what) {
    std::fprintf(stderr, "weihnachtsflug: %.*s\n", static_cast<int>(what.size()), what.data());
}

// SDL settles for an invisible stand-in when it finds no screen, or takes
// one when told to; a game that waits for a player who cannot see it is no
// use, so that counts as no window. Returns why, or nothing.
std::string noScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view current = driver != nullptr ? driver : "";
    if (current != "offscreen" && current != "dummy" && current != "evdev") return {};
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != '\0') {
        return std::string("cannot show a window: the video driver \"") + std::string(current) +
               "\" has no screen";
    }
    const char* display = SDL_getenv("DISPLAY");
    if (display != nullptr && *display != '\0') {
        return std::string("cannot open a window: cannot connect to the X display \"") + display +
               "\"";
    }
    return "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

class Nobody final : public BoxBystander {
  public:
    void onOtherEvent(const SDL_Event&) override {}
    void onKeyAfterBox(const KeyEvent&) override {}
};

// The standard error box for an error that escaped start-up or the loop,
// when the game's window is gone.
void showFatal(std::string_view message) {
    const std::string text = texts::errorBoxText(message);
    try {
        Nobody nobody;
        KeyReader keys;
        KeyRouter router;
        const KeyRouter::OpenBox box(router);
        runMessageBox(nullptr, text, texts::kProgramName, BoxStyle{true}, nobody, keys, router);
    } catch (const std::exception& error) {
        say(text);
        say(error.what());
    }
}

void run(const HandlerFactory& makeHandlers, const ProgramHooks& hooks) {
    Form form;
    MainWindow window(form, hooks.presented);
    SdlPlatform platform(window, texts::kProgramName, hooks.pausing);
    const std::unique_ptr<FormHandlers> handlers = makeHandlers(form, platform);
    EventLoop loop(form, *handlers, platform, platform);
    // The introduction box shows before the window does.
    loop.create();
    window.show();
    loop.run();
}

}  // namespace

int runProgram(const HandlerFactory& makeHandlers, const ProgramHooks& hooks) {
    // Window updates go to a plain window surface, rectangle by rectangle,
    // not through a GL texture, where the driver has one (X11); where it has
    // none (Wayland), the presenter draws through a renderer of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL 2.26 can miss events queued just before a timed wait without this.
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    // Closing a message box is not closing the game.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
#ifdef _WIN32
    // The manifest declares the game DPI-aware: Windows does not stretch its
    // pictures, blurred; it scales them itself. At a whole scale (200 %)
    // SDL counts window sizes in points, as on Wayland, and the presenter
    // draws every pixel as a square of device pixels, 2 x 2. At any other
    // (150 %) the game keeps to device pixels, 1 x 1, the whole scale below.
    if (wholeScreenScale()) SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
#endif
#ifdef WF_X11
    tolerateLateWakeups();
#endif
    int started = 0;
    {
        const ShowDeadline deadline("answer");
        started = SDL_Init(SDL_INIT_VIDEO);
    }
    if (started != 0) {
        say(std::string("cannot open a window: ") + SDL_GetError());
        return 0;
    }
    if (const std::string why = noScreen(); !why.empty()) {
        say(why);
        SDL_Quit();
        return 0;
    }
    // Keys are read as key presses; no text input, no input method.
    SDL_StopTextInput();
    try {
        run(makeHandlers, hooks);
    } catch (const SdlError& error) {
        say(std::string(error.what()) + ": " + error.detail());
        showFatal(error.what());
    } catch (const std::exception& error) {
        showFatal(error.what());
    } catch (...) {
        showFatal(texts::kUnknownError);
    }
    SDL_Quit();
    return 0;
}

}  // namespace platform::sdl
