/*
 * Cuts text by searching for separators and copies each piece into its own string.
 */
#include "platform/core/text_split.h"

#include <algorithm>

namespace pd {

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(from, end - from));
        // Steps over the '\n', so "a\n\nb" gives "a", "" and "b"; a '\r' before it stays in the
        // line.
        from = end + 1;
    }
    return lines;
}

std::vector<std::string> splitWords(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    std::vector<std::string> words;
    for (size_t from = text.find_first_not_of(kBlanks); from != std::string_view::npos;
         from = text.find_first_not_of(kBlanks, from)) {
        // After the last word the search gives npos, the largest size_t, which min turns into the
        // text's end.
        size_t end = std::min(text.find_first_of(kBlanks, from), text.size());
        words.emplace_back(text.substr(from, end - from));
        from = end;
    }
    return words;
}

}  // namespace pd
