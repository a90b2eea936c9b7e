/*
 * Works out the asset folder from the path of the running program, and judges a folder by whether
 * it has both a scene and a resources subfolder.
 */
#include "game/install_layout.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace pd {

namespace {
bool holdsAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scene", ec) && fs::is_directory(dir / "resources", ec);
}
}  // namespace

std::string defaultAssetsDir() {
    std::error_code ec;
    // With the error code a failed read gives an empty path instead of throwing; only the relative
    // part is then left of `installed`.
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    fs::path installed = (program.parent_path() / POPDOME_ASSETS_FROM_BIN).lexically_normal();
#ifdef POPDOME_SOURCE_ASSETS
    if (!holdsAssets(installed)) return POPDOME_SOURCE_ASSETS;
#endif
    return installed.string();
}

std::string missingAssets(const std::string& dir) {
    if (holdsAssets(dir)) return "";
    return "popdome: no game assets in " + dir + " (it needs scene/ and resources/); name their folder with --assets DIR";
}

}  // namespace pd
