#pragma once
// The picture of a shared result: the level, the wave and the wreath won, on the game's colours,
// as PNG bytes. Drawn in memory, with no GL context, the same on the desktop and in a browser.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/share/share.h"

namespace pd::render {

constexpr int kCardWidth = 600, kCardHeight = 315;

// Empty when the font cannot be read.
std::vector<uint8_t> resultCardPng(const ShareRequest& result, const std::string& assetsDir,
                                   const std::string& fontPath);

}  // namespace pd::render
