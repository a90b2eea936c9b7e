// Pictures of the game after a scenario: rendered offscreen, or the first picture of its window.
#include <cstdio>
#include <iostream>
#include <string>

#include "desktop/apps.h"
#include "game/install_layout.h"
#include "headless/headless_app.h"
#include "headless/scenario.h"

namespace pd {

bool asksForPicture(int argc, char** argv) {
    // The word counts wherever it stands, so the form is chosen before anything else is parsed.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--screenshot" || std::string(argv[i]) == "--capture") return true;
    return false;
}

int pictureMain(int argc, char** argv) {
    auto args = desktop::parseArgs(argc, argv, true);
    if (!args) {
        std::fputs(kHeadlessUsage, stderr);
        return 2;
    }
    if (std::string why = missingAssets(args->assetsDir); !why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 2;
    }
    desktop::BeforeShowing before;
    // Without a script the hook stays empty. The path is captured by reference, which holds
    // because `args` lives until the call below returns.
    if (!args->script.empty())
        before = [&script = args->script](GameSession& session) {
            // This driver borrows the session and has no tape, so its end leaves the session
            // running for the picture.
            GameDriver driver(session);
            return runScriptFile(script, [&]() -> GameDriver& { return driver; }, std::cout);
        };
    return args->screenshot.empty() ? desktop::windowMain(*args, before) : desktop::screenshotMain(*args, before);
}

}  // namespace pd
