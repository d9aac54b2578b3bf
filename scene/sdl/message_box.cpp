// SPDX-License-Identifier: MIT
#include "scene/sdl/message_box.h"

#include <algorithm>
#include <string>

#include "scene/cp1252.h"
#include "scene/pixel_buffer.h"
#include "scene/sdl/sdl_error.h"

namespace scene {
namespace {

// One open box: its window, a pixel copy of its face, and whether the mouse holds the OK button
// down. The face, the size and the button's rectangle are fixed at construction from the text, the
// style and the owner's screen.
class Box {
  public:
    Box(Fonts& fonts, SDL_Window* owner, std::string_view text, std::string_view caption,
        BoxStyle style)
        : face_(fonts, text, style, maxTextWidth(owner, style)),
          width_(face_.width()),
          height_(face_.height()),
          button_(face_.button()) {
        const std::string title = cp1252ToUtf8(caption);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width_, height_, SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) throw SdlError("cannot open a message box");
        // Only a shown owner places and owns the box; otherwise the box stays where SDL centred it
        // on the screen.
        if (owner != nullptr && (SDL_GetWindowFlags(owner) & SDL_WINDOW_SHOWN)) {
            int ox = 0, oy = 0, ow = 0, oh = 0;
            SDL_GetWindowPosition(owner, &ox, &oy);
            SDL_GetWindowSize(owner, &ow, &oh);
            // Centred over the owner: an owner at (100, 50) of 622 x 541 and a box of 300 x 150
            // put the box at (261, 245).
            SDL_SetWindowPosition(window_, ox + (ow - width_) / 2, oy + (oh - height_) / 2);
            SDL_SetWindowModalFor(window_, owner);
        }
        buffer_ = PixelBuffer(width_, height_);
        paint();
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    }
    ~Box() { SDL_DestroyWindow(window_); }
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    Uint32 id() const { return SDL_GetWindowID(window_); }

    // Handles one of the box's own events; returns true when the box closes.
    bool handle(const SDL_Event& e) {
        switch (e.type) {
            // A press of Return, keypad Enter, Space or Esc closes the box, repeats included,
            // since they also arrive as key-downs; other keys do nothing.
            case SDL_KEYDOWN: {
                const SDL_Keycode k = e.key.keysym.sym;
                return k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE ||
                       k == SDLK_ESCAPE;
            }
            case SDL_MOUSEBUTTONDOWN:
                // Only a left press inside the OK button arms it; any other press disarms it, and
                // the repaint shows the button's state.
                pressed_ =
                    e.button.button == SDL_BUTTON_LEFT && button_.contains(e.button.x, e.button.y);
                show();
                return false;
            case SDL_MOUSEBUTTONUP: {
                // A click needs the release inside the button after an armed press, so dragging
                // off the button and letting go leaves the box open.
                const bool click = pressed_ && button_.contains(e.button.x, e.button.y);
                pressed_ = false;
                show();
                return click;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) return true;
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    // The first expose asks for the keyboard once; later exposes only repaint.
                    if (!focused_) {
                        focused_ = true;
                        SDL_SetWindowInputFocus(window_);
                    }
                    show();
                }
                return false;
            default:
                return false;
        }
    }

  private:
    // The text may take six tenths of the screen's width, and no less than 200 pixels.
    static int maxTextWidth(SDL_Window* owner, BoxStyle style) {
        SDL_Rect screen{0, 0, 1024, 768};
        const int display = owner ? SDL_GetWindowDisplayIndex(owner) : 0;
        // A negative display index from SDL counts as the first display.
        SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &screen);
        // A usable width of 1920, for example, gives 1152 pixels to fit the text in; whatever the
        // face makes of that is raised to at least 200.
        return std::max(200, BoxFace::textWidthWithin(screen.w * 6 / 10, style));
    }

    void paint() { face_.paint(buffer_, 0, 0, pressed_); }

    void show() {
        paint();
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (target == nullptr) return;
        // The surface wraps the buffer's pixels, four bytes each and width times four to a row,
        // for one blit into the window's surface; if either surface is missing, nothing is drawn
        // this time.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            buffer_.pixels.data(), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGB888);
        if (source == nullptr) return;
        SDL_BlitSurface(source, nullptr, target, nullptr);
        SDL_FreeSurface(source);
        SDL_UpdateWindowSurface(window_);
    }

    BoxFace face_;
    int width_ = 0;
    int height_ = 0;
    Rect button_;
    SDL_Window* window_ = nullptr;
    PixelBuffer buffer_;
    bool pressed_ = false;
    bool focused_ = false;
};

// The window an event belongs to, for the event types the box handles; 0 for every other type.
Uint32 windowOf(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return e.key.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.windowID;
        case SDL_WINDOWEVENT:
            return e.window.windowID;
        default:
            return 0;
    }
}

}  // namespace

void runMessageBox(Fonts& fonts, SDL_Window* owner, std::string_view text, std::string_view caption,
                   BoxStyle style, BoxBystander& bystander) {
    {
        // The box lives in this block, so its window is gone before the keyboard goes back to the
        // owner.
        Box box(fonts, owner, text, caption, style);
        SDL_Event e;
        // The loop also ends if SDL_WaitEvent reports an error.
        while (SDL_WaitEvent(&e) == 1) {
            // SIGINT or SIGTERM: the box goes, and the game ends after the handler.
            if (e.type == SDL_QUIT) {
                bystander.onOtherEvent(e);
                break;
            }
            if (windowOf(e) == box.id()) {
                if (box.handle(e)) break;
                continue;
            }
            // Keys typed while the box is open belong to the box, wherever the pointer is.
            if (e.type == SDL_KEYDOWN) {
                if (box.handle(e)) break;
                continue;
            }
            // Everything else, the owner's window and mouse events included, goes to the
            // bystander.
            bystander.onOtherEvent(e);
        }
        // The box's key-ups and any other keys typed into it must not reach the game.
        SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    }
    // The keyboard goes back to the window the box was over; without a window
    // manager nobody else would give it back.
    if (owner != nullptr && (SDL_GetWindowFlags(owner) & SDL_WINDOW_SHOWN)) {
        SDL_SetWindowInputFocus(owner);
    }
}

}  // namespace scene
