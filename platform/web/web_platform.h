// SPDX-License-Identifier: MIT
#pragma once
// The game in a web page: the canvas, the browser's keys, the page's
// on-screen keys and the monotonic clock feed the event loop, and the game's
// effects (repaint at once, message box, the export) act on the page, which
// also learns which on-screen keys the scene needs. The page (page.js) keeps
// the canvas's key and pointer events in order until the game takes them; the
// event loop's waits, its idling through a pause and the boxes sleep without
// blocking the browser (Asyncify), so the page stays responsive, and a wait
// ends early when input comes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/event_loop.h"
#include "core/key_router.h"
#include "core/ports.h"
#include "draw/sharp_scale.h"
#include "platform/web/canvas_window.h"
#include "platform/web/web_keys.h"

namespace platform::web {

class WebPlatform final : public core::Platform, public core::EventSource, public core::ErrorBox {
  public:
    // `programName` is the error box's caption; `pausing`, if set, is told
    // when each pause begins.
    WebPlatform(CanvasWindow& window, std::string_view programName,
                std::function<void(int)> pausing = {});

    // Platform
    void repaintPicture(const core::Component& picture) override;
    void repaintWindow() override;
    void messageBox(std::string_view text, std::string_view caption) override;
    // The browser's calendar time, or the page address's `seconds` parameter
    // where a test fixes the deal.
    std::int64_t calendarSeconds() override;
    // A download of `bytes` under the name `name`, through the browser.
    void writeFile(std::string_view name, std::string_view bytes) override;

    // EventSource: the browser's monotonic clock; what the last handler
    // changed goes on the canvas before the next event is taken.
    core::Time now() override;
    std::optional<core::InputEvent> poll() override;
    bool wait(std::optional<core::Time> deadline) override;
    void idle(core::Time until) override;
    void pauseBegan(int milliseconds) override;
    void pauseEnded() override;

    // ErrorBox: an error icon, the program's name.
    void showErrorText(std::string_view text) override;

    // Puts what changed in the window model on the canvas.
    void present();

  private:
    // One event of the page's queue.
    struct PageEvent {
        enum class Type { Key, PointerDown, PointerUp } type = Type::Key;
        core::KeyEvent key;
        int x = 0;
        int y = 0;
    };
    std::optional<PageEvent> takeEvent();
    void runBox(std::string_view text, std::string_view caption, draw::BoxStyle style);
    void flush();

    CanvasWindow& window_;
    std::string programName_;
    std::function<void(int)> pausing_;
    core::KeyRouter router_;
    std::optional<KeySet> keySet_;           // the on-screen keys the page was last told of
    std::optional<draw::SharpScale> scale_;  // the game's pixels to the canvas's
    draw::PixelBuffer shown_;                // the canvas's pixels
    std::vector<std::uint32_t> rgba_;        // the same as the page takes them
};

}  // namespace platform::web
