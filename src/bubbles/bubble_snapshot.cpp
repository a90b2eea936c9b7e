/*
 * Writes bubble records as text and reads them back. formatSnapshot joins records through
 * formatRecord, and parseSnapshot splits the text and gives the items to parseRecord. Damage in
 * one item costs only that item, as it keeps its place in the list as an empty entry.
 */
#include "bubbles/bubble_snapshot.h"

#include <charconv>
#include <cmath>

namespace pd::snapshot {

namespace {

// Gives one part more than there are separators, so "a_b_" yields "a", "b" and an empty part. The
// parts are views and live no longer than the text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

std::optional<BubbleRecord> parseRecord(std::string_view item) {
    std::vector<std::string_view> parts = split(item, ' ');
    // Parts past the third are ignored, which lets the space before "_" through; the "#" after Z
    // is let through the same way below.
    if (parts.size() < 3) return std::nullopt;
    std::vector<std::string_view> xyz = split(parts[2], '#');
    if (xyz.size() < 3) return std::nullopt;
    auto r = parseFloat(parts[0]), s = parseFloat(parts[1]);
    auto x = parseFloat(xyz[0]), y = parseFloat(xyz[1]), z = parseFloat(xyz[2]);
    // One unreadable number drops the whole record, the distance included although it is not used
    // later.
    if (!r || !s || !x || !y || !z) return std::nullopt;
    return BubbleRecord{*r, *s, {*x, *y, *z}};
}

}  // namespace

std::string formatFloat(float f) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
}

std::optional<float> parseFloat(std::string_view text) {
    // A device that writes "," as its decimal separator left its numbers that way.
    std::string normal(text);
    for (char& c : normal)
        if (c == ',') c = '.';
    float value = 0;
    const char* end = normal.data() + normal.size();
    auto res = std::from_chars(normal.data(), end, value);
    // from_chars stops at the first character it can't use, so the end check rejects "8x", and
    // "1,2,3" too. It also reads "inf" and "nan", hence the finite check.
    if (normal.empty() || res.ec != std::errc() || res.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string formatRecord(const BubbleRecord& r) {
    return formatFloat(r.distance) + " " + formatFloat(r.scale) + " " + formatFloat(r.position.x) + "#" +
           formatFloat(r.position.y) + "#" + formatFloat(r.position.z) + "# _";
}

std::string formatSnapshot(const std::vector<BubbleRecord>& inScanOrder) {
    std::string text;
    // Walks backwards, so the bubble scanned last comes first in the text.
    for (auto r = inScanOrder.rbegin(); r != inScanOrder.rend(); ++r) text += formatRecord(*r);
    return text;
}

std::vector<std::optional<BubbleRecord>> parseSnapshot(std::string_view text) {
    std::vector<std::optional<BubbleRecord>> records;
    for (std::string_view item : split(text, '_')) records.push_back(parseRecord(item));
    return records;
}

}  // namespace pd::snapshot
