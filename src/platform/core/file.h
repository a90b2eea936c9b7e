#pragma once
#include <optional>
#include <string>

namespace pd {

// The whole of a file, read in one go (a character at a time through a stream is slow in the
// web build); nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

}  // namespace pd
