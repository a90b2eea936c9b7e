#pragma once
// Opens a web link in the desktop's browser.
#include <string>

namespace pd {

// Runs xdg-open with the link as its only argument, through no shell. The caller has checked
// that the link is http or https. False when xdg-open could not be started.
bool openInDesktopBrowser(const std::string& url);

}  // namespace pd
