/*
 * Keeps best-run texts by level, in a map or as files whose paths come from the level's name. The
 * file store reports a failed save on stderr rather than throwing, so the caller carries on.
 */
#include "platform/replay/best_runs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/core/file.h"

namespace pd {

namespace fs = std::filesystem;

std::optional<std::string> MemoryBestRunStore::load(const std::string& level) {
    auto it = runs_.find(level);
    if (it == runs_.end()) return std::nullopt;
    return it->second;
}

std::string FileBestRunStore::pathOf(const std::string& level) const {
    return (fs::path(folder_) / ("best-run-" + level + ".replay")).string();
}

std::optional<std::string> FileBestRunStore::load(const std::string& level) {
    return readFile(pathOf(level));
}

void FileBestRunStore::save(const std::string& level, const std::string& replay) {
    std::string path = pathOf(level), part = path + ".part";
    std::error_code ec;
    fs::create_directories(folder_, ec);
    {
        // The enclosing block closes this stream before the rename below.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << replay;
        // Buffered bytes go out here, so a failed open or write shows before the old file is
        // touched.
        if (!out.flush()) {
            std::fprintf(stderr, "popdome: cannot keep the best run in %s\n", path.c_str());
            fs::remove(part, ec);
            return;
        }
    }
    fs::rename(part, path, ec);
    if (ec) std::fprintf(stderr, "popdome: cannot keep the best run in %s (%s)\n", path.c_str(), ec.message().c_str());
}

void FileBestRunStore::drop(const std::string& level) {
    std::error_code ec;
    // With `ec` passed, a failed removal is ignored instead of thrown.
    fs::remove(pathOf(level), ec);
}

}  // namespace pd
