/*
 * Judges a link by its spelling alone, without looking anything up.
 */
#include "platform/core/web_link.h"

#include <cctype>

namespace pd {

namespace {

// `prefix` must be lower case, since only `s` is lowered.
bool startsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isWebLink(const std::string& url) {
    // No spaces or control characters: a browser or a shell could read them as another word.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    for (const std::string scheme : {"http://", "https://"}) {
        if (!startsWithNoCase(url, scheme)) continue;
        size_t end = url.find_first_of("/?#", scheme.size());
        std::string authority = url.substr(scheme.size(), end == std::string::npos ? end : end - scheme.size());
        std::string host = authority.substr(authority.rfind('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
        return !host.empty() && host[0] != ':';
    }
    return false;
}

}  // namespace pd
