// The web build's entry: starts the game and hands its frames to the browser's animation loop.
#include <emscripten.h>

#include <cstdio>
#include <exception>

#include "web/web_app.h"

pd::web::WebApp* pd::web::runningApp = nullptr;

namespace {

// Shows why the game could not start in place of the loading bar.
EM_JS(void, reportFailure, (const char* reason), {
    if (Module["onGameError"]) Module["onGameError"](UTF8ToString(reason));
});

// A frame that throws (a shader program is waited for when first drawn with, and may not build)
// says why in place of the game rather than leaving a page that no longer draws.
void frame(void* app) {
    try {
        static_cast<pd::web::WebApp*>(app)->tick();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popdome: %s\n", e.what());
        reportFailure(e.what());
        emscripten_cancel_main_loop();
    }
}

}  // namespace

// The page calls this when it is hidden or left.
extern "C" EMSCRIPTEN_KEEPALIVE void popdome_leave() {
    if (pd::web::runningApp) pd::web::runningApp->leave();
}

int main() {
    try {
        // It lives as long as the page: the browser's loop never returns to main.
        pd::web::runningApp = new pd::web::WebApp();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popdome: %s\n", e.what());
        reportFailure(e.what());
        return 1;
    }
    emscripten_set_main_loop_arg(frame, pd::web::runningApp, 0, true);
    return 0;
}
