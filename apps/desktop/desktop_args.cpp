/*
 * Turns the command line into a DesktopArgs in one pass, then fills in the language and store
 * path. Options that stand alone are matched first; the others share one step that takes the
 * following word as their value, so an unknown option or a missing value gives an empty result.
 * The last of a repeated option wins.
 */
#include "desktop/desktop_args.h"

#include <cstdlib>
#include <vector>

#include "game/install_layout.h"
#include "sqlite/sqlite_prefs.h"
#include "platform/text/strings.h"

namespace pd::desktop {

std::optional<DesktopArgs> parseArgs(int argc, char** argv, bool harness) {
    DesktopArgs a;
    a.assetsDir = defaultAssetsDir();
    bool prefsGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        // Moves i onto the word it returns, so the loop never reads a value as an option: with
        // --size at i = 1, i is 3 afterwards.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (s == "--size") {
            const char* w = next();
            const char* h = next();
            if (!w || !h) return std::nullopt;
            a.width = std::atoi(w);
            a.height = std::atoi(h);
            // atoi gives 0 for a word that is no number, so this check refuses it too.
            if (a.width <= 0 || a.height <= 0 || a.width > 8192 || a.height > 8192) return std::nullopt;
            continue;
        }
        if (s == "--reduced-motion") {
            a.reducedMotion = true;
            continue;
        }
        if (s == "--diagnostics") {
            a.diagnostics = true;
            continue;
        }
        const char* v = next();
        if (!v) return std::nullopt;
        if (s == "--prefs") {
            a.prefsPath = v;
            prefsGiven = true;
        } else if (s == "--seed") {
            a.seed = std::strtoull(v, nullptr, 10);
        } else if (harness && s == "--script") {
            a.script = v;
        } else if (harness && s == "--screenshot") {
            a.screenshot = v;
        } else if (harness && s == "--capture") {
            a.capture = v;
        } else if (s == "--replay") {
            a.replay = v;
        } else if (s == "--lang") {
            a.language = v;
        } else if (s == "--assets") {
            a.assetsDir = v;
        } else {
            return std::nullopt;
        }
    }
    // A code from --lang becomes a list of one and goes through the same choice as the system's
    // locales.
    a.language = pickLanguage(a.language.empty() ? localeWishes() : std::vector<std::string>{a.language});
    // A screenshot leaves the player's own records alone unless told otherwise.
    if (!prefsGiven) a.prefsPath = a.screenshot.empty() ? SqlitePrefsBackend::defaultPath() : ":memory:";
    return a;
}

}  // namespace pd::desktop
