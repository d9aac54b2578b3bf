// SPDX-License-Identifier: MIT
// Renders one line of text with SDL2_ttf from a font held in memory and prints
// what came out: the text's size, its covered pixels and checksums, before and
// after blending it onto a background; with --window also as shown in a real
// window (where there is a display). Given a file name, it saves the picture
// there as BMP. Builds of the same libraries for other targets must print the
// same figures as the native one.
//
// Usage: deps_smoke [--window] [BMP-FILE]
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace embedded {
extern const unsigned char font[];
extern const std::size_t font_size;
}  // namespace embedded

namespace {

// The count of pixels of a 32-bit surface that differ from `background` (both
// under `mask`) and an FNV-1a checksum of all of them.
struct Figures {
    int differing = 0;
    std::uint32_t checksum = 2166136261u;
};

Figures measure(const SDL_Surface* s, std::uint32_t mask, std::uint32_t background) {
    Figures f;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const char*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const std::uint32_t p = row[x] & mask;
            if (p != background) ++f.differing;
            for (int b = 0; b < 4; ++b)
                f.checksum = (f.checksum ^ ((p >> (8 * b)) & 0xffu)) * 16777619u;
        }
    }
    return f;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool window_wanted = argc > 1 && std::strcmp(argv[1], "--window") == 0;
    const char* bmp_file = argc > (window_wanted ? 2 : 1) ? argv[argc - 1] : nullptr;
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    int ft[3], hb[3];
    TTF_GetFreeTypeVersion(&ft[0], &ft[1], &ft[2]);
    TTF_GetHarfBuzzVersion(&hb[0], &hb[1], &hb[2]);
    std::printf("SDL %d.%d.%d, SDL_ttf %d.%d.%d, FreeType %d.%d.%d, HarfBuzz %d.%d.%d\n", sdl.major,
                sdl.minor, sdl.patch, TTF_Linked_Version()->major, TTF_Linked_Version()->minor,
                TTF_Linked_Version()->patch, ft[0], ft[1], ft[2], hb[0], hb[1], hb[2]);

    SDL_RWops* rw = SDL_RWFromConstMem(embedded::font, static_cast<int>(embedded::font_size));
    TTF_Font* font = TTF_OpenFontRW(rw, 1, 28);
    SDL_Surface* text = font ? TTF_RenderUTF8_Blended(font, "Weihnachtsflug ÄÖÜ ß „…“",
                                                      SDL_Color{255, 240, 200, 255})
                             : nullptr;
    SDL_Surface* scene = SDL_CreateRGBSurfaceWithFormat(0, 480, 48, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!text || !scene || text->format->BytesPerPixel != 4) {
        std::fprintf(stderr, "rendering failed: %s\n", SDL_GetError());
        return 1;
    }
    // The text alone (alpha channel) and blended onto a dark blue night sky.
    const Figures alpha = measure(text, text->format->Amask, 0);
    const std::uint32_t sky = SDL_MapRGB(scene->format, 10, 20, 60);
    SDL_FillRect(scene, nullptr, sky);
    SDL_Rect at{8, 6, 0, 0};
    SDL_BlitSurface(text, nullptr, scene, &at);
    const Figures blended = measure(scene, 0x00ffffffu, sky);
    std::printf("text %dx%d: %d covered pixels, alpha checksum %08x\n", text->w, text->h,
                alpha.differing, static_cast<unsigned>(alpha.checksum));
    std::printf("on the sky: %d changed pixels, checksum %08x\n", blended.differing,
                static_cast<unsigned>(blended.checksum));

    // The same picture through a window: video driver, window and its surface.
    if (window_wanted) {
        SDL_Window* window = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0
                                 ? SDL_CreateWindow("Weihnachtsflug", SDL_WINDOWPOS_UNDEFINED,
                                                    SDL_WINDOWPOS_UNDEFINED, scene->w, scene->h, 0)
                                 : nullptr;
        SDL_Surface* shown = window ? SDL_GetWindowSurface(window) : nullptr;
        if (!shown || shown->format->BytesPerPixel != 4 ||
            SDL_BlitSurface(scene, nullptr, shown, nullptr) != 0 ||
            SDL_UpdateWindowSurface(window) != 0) {
            std::fprintf(stderr, "window failed: %s\n", SDL_GetError());
            return 1;
        }
        SDL_PumpEvents();
        const Figures in_window =
            measure(shown, 0x00ffffffu, SDL_MapRGB(shown->format, 10, 20, 60));
        std::printf("video driver %s\n", SDL_GetCurrentVideoDriver());
        std::printf("in the window: %d changed pixels, checksum %08x\n", in_window.differing,
                    static_cast<unsigned>(in_window.checksum));
        SDL_DestroyWindow(window);
    }

    if (bmp_file && SDL_SaveBMP(scene, bmp_file) != 0) {
        std::fprintf(stderr, "saving %s failed: %s\n", bmp_file, SDL_GetError());
        return 1;
    }

    SDL_FreeSurface(scene);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return alpha.differing > 0 ? 0 : 1;
}
