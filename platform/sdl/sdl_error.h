// SPDX-License-Identifier: MIT
#pragma once
// SDL failures as exceptions, so that they reach the standard error box. The
// box shows the player a German sentence; SDL's own words, in English, are
// for the log on standard error.
#include <SDL.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::sdl {

// What the player reads when the window system fails the game.
namespace sdl_texts {
inline constexpr std::string_view kCannotCreateWindow = "Das Fenster kann nicht erstellt werden";
inline constexpr std::string_view kCannotOpenBox =
    "Das Meldungsfenster kann nicht angezeigt werden";
inline constexpr std::string_view kCannotDraw = "Das Fenster kann nicht gezeichnet werden";
inline constexpr std::string_view kCannotUpdate = "Das Fenster kann nicht aktualisiert werden";
}  // namespace sdl_texts

class SdlError : public std::runtime_error {
  public:
    // `text`: one of sdl_texts; `detail`: why, in SDL's words (by default
    // SDL's last error).
    explicit SdlError(std::string_view text, std::string detail = SDL_GetError())
        : std::runtime_error(std::string(text)), detail_(std::move(detail)) {}

    const std::string& detail() const { return detail_; }

  private:
    std::string detail_;
};

}  // namespace platform::sdl
