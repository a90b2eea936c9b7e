#pragma once
// The links the game may open outside itself.
#include <string>

namespace pd {

// True for http:// and https:// links to a host, with no spaces or control characters: the
// only ones an ad or the assets' links may open.
bool isWebLink(const std::string& url);

}  // namespace pd
