// SPDX-License-Identifier: MIT
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "core/cp1252.h"
#include "core/form.h"
#include "core/ports.h"
#include "core/texts.h"
#include "platform/sdl/main_window.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/sdl_error.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/show_deadline.h"
#include "platform/sdl/window_system.h"

namespace platform::sdl {

using core::EventLoop;
using core::Form;
using core::FormHandlers;
using core::HandlerFactory;
using core::KeyEvent;
using core::KeyRouter;
using core::ProgramHooks;
using draw::BoxStyle;
namespace texts = core::texts;

namespace {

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
        // The box needs a window, and the window system may refuse that one
        // too: then SDL's plain box says it (Windows' own on Windows), so
        // that the player learns why the game ended.
        say(text);
        say(error.what());
        const std::string caption = core::cp1252ToUtf8(texts::kProgramName);
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(),
                                     core::cp1252ToUtf8(text).c_str(), nullptr) != 0) {
            say(std::string("cannot show the error box either: ") + SDL_GetError());
        }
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
    // Closing a message box is not closing the game.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    prepareWindowSystems();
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

// The program entry's one call, on this platform.
int core::runProgram(const HandlerFactory& makeHandlers, const ProgramHooks& hooks) {
    return platform::sdl::runProgram(makeHandlers, hooks);
}
