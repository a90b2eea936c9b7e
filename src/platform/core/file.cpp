/*
 * Reads in binary blocks, so bytes arrive unchanged, and the pointer's deleter closes the file on
 * every return.
 */
#include "platform/core/file.h"

#include <cstdio>
#include <memory>

namespace pd {

std::optional<std::string> readFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return std::nullopt;
    std::string text;
    char chunk[1 << 14];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;) text.append(chunk, n);
    // fread gives 0 at the end and on an error alike.
    if (std::ferror(f.get())) return std::nullopt;
    return text;
}

}  // namespace pd
