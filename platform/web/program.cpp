// SPDX-License-Identifier: MIT
#include <emscripten.h>

#include <exception>
#include <string>

#include "core/cp1252.h"
#include "core/event_loop.h"
#include "core/ports.h"
#include "core/texts.h"
#include "platform/web/canvas_window.h"
#include "platform/web/web_platform.h"

// Shows `message` (UTF-8) in the page, where the canvas cannot show it.
EM_JS(void, wf_page_error, (const char* message), { Module.wf.pageError(UTF8ToString(message)); });

namespace platform::web {

using core::cp1252ToUtf8;
using core::EventLoop;
using core::Form;
using core::FormHandlers;
using core::HandlerFactory;
using core::ProgramHooks;
namespace texts = core::texts;

namespace {

// Puts the error box's text into the page as UTF-8, for errors that the canvas could not show.
void pageError(std::string_view message) {
    wf_page_error(cp1252ToUtf8(texts::errorBoxText(message)).c_str());
}

// The order matters. Handlers and the loop exist before the window shows, so the start-up
// handler's box opens on the black canvas, and present() puts the first full frame on the page
// before the loop runs. Errors thrown by the handlers or the loop are shown as a box on the
// canvas.
void run(const HandlerFactory& makeHandlers, const ProgramHooks& hooks) {
    Form form;
    CanvasWindow window(form);
    WebPlatform platform(window, texts::kProgramName, hooks.pausing);
    try {
        const std::unique_ptr<FormHandlers> handlers = makeHandlers(form, platform);
        EventLoop loop(form, *handlers, platform, platform);
        // The introduction box shows before the window does.
        loop.create();
        window.show();
        platform.present();
        loop.run();
    } catch (const std::exception& error) {
        platform.showError(error.what());
    } catch (...) {
        platform.showError(texts::kUnknownError);
    }
}

}  // namespace

// Anything that escapes run(), including an error thrown while showing an error box, ends up in
// the page. The result is 0 either way.
int runProgram(const HandlerFactory& makeHandlers, const ProgramHooks& hooks) {
    try {
        run(makeHandlers, hooks);
    } catch (const std::exception& error) {
        pageError(error.what());
    } catch (...) {
        pageError(texts::kUnknownError);
    }
    return 0;
}

}  // namespace platform::web

// The program entry's one call, on this platform.
int core::runProgram(const HandlerFactory& makeHandlers, const ProgramHooks& hooks) {
    return platform::web::runProgram(makeHandlers, hooks);
}
