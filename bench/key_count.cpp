// SPDX-License-Identifier: MIT
// The key presses the SDL platform hands the game, counted: a window of the
// platform's own, its key reader, and nothing else. scripts/bench-keys.sh
// types random keys into it on each desktop and compares the count with the
// keys it typed. Prints the window's presses when no key has come for
// WF_KEY_COUNT_IDLE_MS (2000) after the first, or none for a minute.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/key_reader.h"
#include "platform/sdl/window_system.h"

int main() {
    using namespace platform::sdl;
    prepareWindowSystems();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "key_count: %s\n", SDL_GetError());
        return 1;
    }
    SDL_StopTextInput();
    SDL_Window* window = SDL_CreateWindow("Tasten", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          400, 300, SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        std::fprintf(stderr, "key_count: %s\n", SDL_GetError());
        return 1;
    }
    windowSystem().windowMade(window);
    SDL_ShowWindow(window);
    // A Wayland window shows, and gets the keyboard, once it has a picture.
    if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window);
    }
    KeyReader keys;
    const char* idleText = std::getenv("WF_KEY_COUNT_IDLE_MS");
    const int idleMs = idleText != nullptr ? std::atoi(idleText) : 2000;
    long presses = 0;
    bool quit = false;
    while (!quit) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, presses > 0 ? idleMs : 60000) == 0) break;
        if (e.type == SDL_QUIT) quit = true;
        if (!keys.reads(e)) continue;
        for (const core::KeyEvent& key : keys.read(e)) presses += key.down() ? 1 : 0;
    }
    std::printf("%ld\n", presses);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
