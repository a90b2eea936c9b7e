/*
 * Starts the game without sound or a window, lets the caller play it on, then draws one picture
 * and writes it as a PNG. The GL context comes first because the target and the renderer need it,
 * and, being declared first, it is also destroyed last.
 */
#include <cstdio>

#include "desktop/apps.h"
#include "desktop/session.h"
#include "gl/gl_renderer.h"
#include "gl/offscreen.h"

namespace pd::desktop {

int screenshotMain(const DesktopArgs& args, const BeforeShowing& before) {
    std::string error;
    auto context = render::OffscreenContext::create(error);
    if (!context) {
        std::fprintf(stderr, "popdome: cannot render without a window: %s\n", error.c_str());
        return 1;
    }
    auto game = startGame(args, args.width, args.height, nullptr);
    if (!game) return 1;
    // A status other than 0 ends here, so no picture is written after a failed scenario.
    if (before)
        if (int rc = before(*game); rc != 0) return rc;
    try {
        // The script may have turned the phone.
        Engine& engine = game->engine();
        // The size is the engine's at this moment, not the one in args.
        render::RenderTarget target(engine.width(), engine.height());
        render::GlRenderer renderer({args.assetsDir, "", args.reducedMotion});
        renderer.draw(engine, engine.width(), engine.height());
        if (!render::writePng(target.read(), args.screenshot)) {
            std::fprintf(stderr, "popdome: cannot write %s\n", args.screenshot.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "popdome: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace pd::desktop
