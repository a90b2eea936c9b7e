#pragma once
// Texts cut into lines and words with plain string work: string streams would bring the
// standard library's locale and stream machinery into the web build for this alone.
#include <string>
#include <string_view>
#include <vector>

namespace pd {

// The lines of `text`, without their '\n'; a last line with no '\n' counts, nothing after a last '\n' does.
std::vector<std::string> splitLines(std::string_view text);
// The runs of `text` between blanks (spaces, tabs, line ends).
std::vector<std::string> splitWords(std::string_view text);

}  // namespace pd
