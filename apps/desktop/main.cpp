/*
 * Answers --help and --version wherever they stand, before the other arguments are parsed, then
 * checks arguments and assets before opening the window. A failed check gives status 2; after that
 * the status is windowMain's.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "desktop/apps.h"
#include "game/install_layout.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(pd::desktop::kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("popdome " POPDOME_VERSION);
            return 0;
        }
    }
    auto args = pd::desktop::parseArgs(argc, argv);
    if (!args) {
        std::fputs(pd::desktop::kUsage, stderr);
        return 2;
    }
    if (std::string why = pd::missingAssets(args->assetsDir); !why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 2;
    }
    return pd::desktop::windowMain(*args);
}
