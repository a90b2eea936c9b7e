#pragma once
// Where the game finds its files: an installed program keeps its assets in ../share/popdome
// beside its bin/ folder, wherever the whole tree was installed or unpacked.
#include <string>

namespace pd {

// The assets beside the running program; in a build tree with none there, the source tree's.
std::string defaultAssetsDir();
// Empty when `dir` holds the game's assets, else one line that says where they were looked for.
std::string missingAssets(const std::string& dir);

}  // namespace pd
