// SPDX-License-Identifier: MIT
#pragma once
// Weston's output as the X screen shows it, for tests and tools that drive
// the game on SDL's Wayland driver under scripts/with-weston.sh. Wayland
// windows are no X windows: a window is found by what it shows, exactly as
// the game's renderer draws it. Weston draws the pointer's arrow into its
// output, so every look leaves the square under the pointer out.
#include <optional>
#include <vector>

#include "desktop.h"
#include "frames.h"

namespace harness {

class Weston {
  public:
    // Reads the output's size, scale and the pointer's resting place from
    // scripts/with-weston.sh's variables, and waits until Weston's shell has
    // painted its desktop.
    explicit Weston(Desktop& desk);

    int scale() const { return scale_; }
    draw::Rect output() const { return output_; }
    // The output's width in logical pixels: the screen width the game sees.
    int logicalWidth() const { return output_.w / scale_; }

    draw::PixelBuffer look() { return desk_.look(output_); }
    // Where the pointer's arrow may be, in screen coordinates.
    std::vector<draw::Rect> pointer() const;
    // The same in the game's pixels of a window whose client area is `client`.
    std::vector<draw::Rect> pointerOn(draw::Rect client) const;

    // Where `picture` (in the game's pixels) shows on the output now, or in
    // `look`, a look at the output taken before.
    std::optional<draw::Rect> find(const draw::PixelBuffer& picture);
    std::optional<draw::Rect> find(const draw::PixelBuffer& picture,
                                   const draw::PixelBuffer& look) const;
    // The client area at `client`, in the game's pixels.
    draw::PixelBuffer lookAt(draw::Rect client);

    // Moves the pointer in from outside Weston's window to (x, y) and clicks
    // there: Weston learns where the pointer is from its moves.
    void clickAt(int x, int y);
    // A click on the close button that libdecor draws at the right end of
    // the title bar over `client`.
    void clickCloseButton(draw::Rect client);

  private:
    Desktop& desk_;
    int scale_ = 1;
    draw::Rect output_;
    int outsideX_ = 0;
    int pointerX_ = 0;
    int pointerY_ = 0;
};

}  // namespace harness
