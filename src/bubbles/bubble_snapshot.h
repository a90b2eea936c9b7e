#pragma once
// The text snapshot of the bubble field that a pause stores: one record per bubble, each
// "R S X#Y#Z# " followed by "_", newest scan first. Pure text work, so it can be fuzzed alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vec.h"

namespace pd::snapshot {

struct BubbleRecord {
    float distance = 0;  // to the field centre; kept for the format, never read back
    float scale = 0;     // the y component of the local scale
    Vec3 position{};     // world position
};

// Shortest text that reads back to the same float, always with "." as the decimal separator.
std::string formatFloat(float f);
// Accepts "." or "," as the decimal separator; anything else left over, or a value that is not
// a finite float, reads as nothing.
std::optional<float> parseFloat(std::string_view text);

std::string formatRecord(const BubbleRecord& r);
// Records in scan order; the text puts each new record in front of the ones before it.
std::string formatSnapshot(const std::vector<BubbleRecord>& inScanOrder);
// One entry per "_"-separated item, the empty item after the last separator included; an item
// that is empty or does not parse is nothing.
std::vector<std::optional<BubbleRecord>> parseSnapshot(std::string_view text);

}  // namespace pd::snapshot
