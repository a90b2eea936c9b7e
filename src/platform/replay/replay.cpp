/*
 * Turns a Replay into lines of text and back. formatReplay() writes the magic line, the header,
 * the events and, if there is one, the end state. parseReplay() tries each line as end state, then
 * as header, then as event. Writing and reading each carry a Said through the events, so both
 * agree on what a shortened line stands for. The helpers throw plain messages, to which
 * parseReplay() adds the replay's name and the line number.
 */
#include "platform/replay/replay.h"

#include <charconv>
#include <istream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "platform/core/text_split.h"

namespace pd {

namespace {

// parseReplay() compares the first line with this, so changing it turns away replays already
// saved.
constexpr const char* kMagic = "popdome-replay 1";

// Shortest text that reads back to the same number.
template <class T>
std::string exact(T v) {
    // to_chars writes no terminating zero; the text's length comes from `r.ptr`.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The number must fill the whole text. from_chars stops at the first character it cannot use, so
// `12x` ends early and is refused, as are an empty text, a leading space and a value out of range
// for T.
template <class T>
T readNumber(const std::string& s) {
    T v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw std::runtime_error("'" + s + "' is not a number");
    return v;
}

// readPref() matches these same words, so the two must change together.
std::string kindOf(const PrefValue& v) {
    if (std::holds_alternative<int32_t>(v)) return "int";
    if (std::holds_alternative<float>(v)) return "float";
    return "string";
}

}  // namespace

// Keeps any text on one line by escaping quotes, backslashes and control characters. Byte 0x1b
// becomes `\x1b`: its high half is 1, its low half 11, which is `b`. Bytes from 0x80 up pass
// unchanged, so UTF-8 text stays as it is.
std::string quotedText(const std::string& s) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (char c : s) {
        // Where char is signed, a byte such as 0xc3 is negative; without the cast it would pass
        // the test for control characters and index `hex` below its start.
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') out += {'\\', c};
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (u < 0x20 || u == 0x7f) out += {'\\', 'x', hex[u >> 4], hex[u & 15]};
        else out += c;
    }
    return out + "\"";
}

namespace {

// Lowercase only, as quotedText() writes them; `\x1B` is refused.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw std::runtime_error("bad \\x escape");
}

// Undoes quotedText(). The loop runs between the outer quotes, and a quote found there without a
// backslash is an error.
std::string unquoted(const std::string& s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
        throw std::runtime_error("a text in double quotes was expected");
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        if (c == '"') throw std::runtime_error("a bare double quote inside a text");
        if (c != '\\') {
            out += c;
            continue;
        }
        // The last character is the closing quote and cannot also be the escaped one. In the four
        // characters `"a\"` the backslash is at 2, so `i` becomes 3 and 3 + 1 reaches the size.
        if (++i + 1 >= s.size()) throw std::runtime_error("a text ends in an escape");
        switch (s[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '"': case '\\': out += s[i]; break;
        case 'x':
            // Both digits must come before the closing quote.
            if (i + 3 >= s.size()) throw std::runtime_error("bad \\x escape");
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
            break;
        default: throw std::runtime_error("unknown escape");
        }
    }
    return out;
}

// "KIND KEY VALUE", a string value in double quotes.
std::string prefText(const std::string& key, const PrefValue& v) {
    // The key is written bare between spaces, so an empty one, or one with a space in it, would be
    // split wrongly on reading. The value comes last and may hold spaces.
    if (key.empty() || key.find_first_of(" \t\r\n\"") != std::string::npos)
        throw std::runtime_error("a replay cannot hold the preference key '" + key + "'");
    std::string value;
    if (auto* i = std::get_if<int32_t>(&v)) value = std::to_string(*i);
    else if (auto* f = std::get_if<float>(&v)) value = exact(*f);
    else value = quotedText(std::get<std::string>(v));
    return kindOf(v) + " " + key + " " + value;
}

}  // namespace

// Like prefText() but without the key, and so without its check that can throw.
std::string describePref(const PrefValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return "int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "float " + exact(*f);
    return "string " + quotedText(std::get<std::string>(v));
}

namespace {

// One line split into its first `n` words and the rest as written.
struct Line {
    std::vector<std::string> words;
    std::string rest;
};

// Runs of spaces separate words; tabs do not. Splitting `string name "a  b"` at 2 gives the words
// `string` and `name` and the rest `"a  b"`, its inner spaces kept. A text with fewer than `n`
// words gives a shorter list and an empty rest, so callers check the count.
Line split(const std::string& text, size_t n) {
    Line l;
    size_t i = 0;
    while (l.words.size() < n) {
        i = text.find_first_not_of(' ', i);
        if (i == std::string::npos) break;
        size_t j = text.find(' ', i);
        if (j == std::string::npos) j = text.size();
        l.words.push_back(text.substr(i, j - i));
        i = j;
    }
    if (i != std::string::npos && i < text.size()) {
        size_t from = text.find_first_not_of(' ', i);
        if (from != std::string::npos) l.rest = text.substr(from);
    }
    return l;
}

void needWords(const Line& l, size_t n, const char* usage) {
    if (l.words.size() < n) throw std::runtime_error(std::string("usage: ") + usage);
}

// "KIND KEY VALUE" back into a key and a value.
std::pair<std::string, PrefValue> readPref(const std::string& text) {
    Line l = split(text, 2);
    // An empty string value still passes, because its rest is the two quotes.
    if (l.words.size() < 2 || l.rest.empty()) throw std::runtime_error("usage: KIND KEY VALUE");
    const std::string& kind = l.words[0];
    if (kind == "int") return {l.words[1], readNumber<int32_t>(l.rest)};
    if (kind == "float") return {l.words[1], readNumber<float>(l.rest)};
    if (kind == "string") return {l.words[1], unquoted(l.rest)};
    throw std::runtime_error("KIND is int, float or string");
}

// What a line may leave out because the line before said it.
struct Said {
    double seconds = -1;  // no length yet: the first run of frames names its own
    bool pressed = false;
    float x = 0, y = 0;
};

// A run of frames as long as the run before it leaves the length out; a press on the point of
// the press before, the point.
void writeEvent(std::string& out, const ReplayEvent& e, Said& said) {
    switch (e.kind) {
    case ReplayEvent::Kind::Frames:
        out += "frames " + exact(e.count);
        // Other events leave `said.seconds` alone: runs of 10 and 5 frames at 0.5 with a press
        // between them are written `frames 10 0.5`, the press, then `frames 5`.
        if (e.seconds != said.seconds) out += " " + exact(e.seconds);
        said.seconds = e.seconds;
        break;
    case ReplayEvent::Kind::Press:
        out += "press";
        // A change in either coordinate writes both, since readEvent() refuses a press with only
        // one.
        if (!said.pressed || e.x != said.x || e.y != said.y) out += " " + exact(e.x) + " " + exact(e.y);
        said.pressed = true;
        said.x = e.x;
        said.y = e.y;
        break;
    case ReplayEvent::Kind::Action: out += "input " + std::string(nameOf(e.action)); break;
    case ReplayEvent::Kind::Leave: out += "leave"; break;
    case ReplayEvent::Kind::Restart: out += "restart"; break;
    case ReplayEvent::Kind::Screen: out += "screen " + exact(e.width) + " " + exact(e.height); break;
    case ReplayEvent::Kind::Pref: out += "set-pref " + prefText(e.key, e.value); break;
    case ReplayEvent::Kind::HouseAds: out += "ads " + exact(e.delay) + " " + exact(e.fill); break;
    }
    out += "\n";
}

// Header lines come before the first event; false when `l` is not one.
bool readHeader(const std::string& text, Replay& r) {
    Line l = split(text, 3);
    // There is a first word, as parseReplay() skips blank lines before calling this.
    const std::string& w = l.words[0];
    if (w == "version") {
        needWords(l, 2, "version V");
        r.version = l.words[1];
    } else if (w == "watch-from") {
        needWords(l, 2, "watch-from EVENT");
        r.watchFrom = readNumber<size_t>(l.words[1]);
    } else if (w == "seed") {
        needWords(l, 2, "seed N");
        r.seed = readNumber<uint64_t>(l.words[1]);
    } else if (w == "size") {
        needWords(l, 3, "size W H");
        r.width = readNumber<int>(l.words[1]);
        r.height = readNumber<int>(l.words[2]);
    } else if (w == "web") {
        needWords(l, 2, "web yes|no");
        // Any word other than `yes` reads as no.
        r.web = l.words[1] == "yes";
    } else if (w == "house-ads") {
        needWords(l, 3, "house-ads DELAY FILL");
        r.adsDelay = readNumber<double>(l.words[1]);
        r.adsFill = readNumber<double>(l.words[2]);
    } else if (w == "start-pref") {
        // Split afresh after the first word, because the split into three would cut into the
        // value.
        r.startStore.insert(readPref(split(text, 1).rest));
    } else {
        return false;
    }
    return true;
}

// The reverse of writeEvent(): a part the line gives replaces the one in `said`, and a part it
// leaves out is taken from there. Lines must therefore be read in order, with the same `said`
// throughout.
ReplayEvent readEvent(const std::string& text, Said& said) {
    Line l = split(text, 3);
    ReplayEvent e;
    const std::string& w = l.words[0];
    if (w == "frames") {
        needWords(l, 2, "frames N [SECONDS]");
        e.kind = ReplayEvent::Kind::Frames;
        e.count = readNumber<int>(l.words[1]);
        e.seconds = l.words.size() > 2 ? readNumber<double>(l.words[2]) : said.seconds;
        // With no earlier run the length is still -1, so a first `frames 10` without one is
        // refused here. The negated test also refuses a NaN, which `e.seconds < 0` would let
        // through.
        if (e.count <= 0 || !(e.seconds >= 0)) throw std::runtime_error("frames need a count and a length");
        said.seconds = e.seconds;
    } else if (w == "press") {
        e.kind = ReplayEvent::Kind::Press;
        // A bare `press` needs an earlier one to take its point from.
        if (l.words.size() == 1 && !said.pressed) throw std::runtime_error("usage: press X Y");
        if (l.words.size() > 1) {
            needWords(l, 3, "press X Y");
            said.x = readNumber<float>(l.words[1]);
            said.y = readNumber<float>(l.words[2]);
        }
        said.pressed = true;
        e.x = said.x;
        e.y = said.y;
    } else if (w == "input") {
        needWords(l, 2, "input ACTION");
        e.kind = ReplayEvent::Kind::Action;
        std::optional<InputAction> a = actionNamed(l.words[1]);
        if (!a) throw std::runtime_error("ACTION is confirm, pause, up, down, left or right");
        e.action = *a;
    } else if (w == "leave") {
        e.kind = ReplayEvent::Kind::Leave;
    } else if (w == "restart") {
        e.kind = ReplayEvent::Kind::Restart;
    } else if (w == "screen") {
        needWords(l, 3, "screen W H");
        e.kind = ReplayEvent::Kind::Screen;
        e.width = readNumber<int>(l.words[1]);
        e.height = readNumber<int>(l.words[2]);
    } else if (w == "set-pref") {
        e.kind = ReplayEvent::Kind::Pref;
        // Split again so that a quoted value keeps its spaces, as for `start-pref`.
        std::tie(e.key, e.value) = readPref(split(text, 1).rest);
    } else if (w == "ads") {
        needWords(l, 3, "ads DELAY FILL");
        e.kind = ReplayEvent::Kind::HouseAds;
        e.delay = readNumber<double>(l.words[1]);
        e.fill = readNumber<double>(l.words[2]);
    } else {
        throw std::runtime_error("unknown line '" + w + "'");
    }
    return e;
}

}  // namespace

void Replay::addFrames(int n, double frameSeconds) {
    if (!events.empty() && events.back().kind == ReplayEvent::Kind::Frames && events.back().seconds == frameSeconds) {
        events.back().count += n;
        return;
    }
    ReplayEvent& e = events.emplace_back();
    e.count = n;
    e.seconds = frameSeconds;
}

void Replay::addAction(InputAction action) {
    ReplayEvent& e = events.emplace_back();
    e.kind = ReplayEvent::Kind::Action;
    e.action = action;
}

void Replay::addPress(float x, float y) {
    ReplayEvent& e = events.emplace_back();
    e.kind = ReplayEvent::Kind::Press;
    e.x = x;
    e.y = y;
}

std::string formatReplay(const Replay& r) {
    std::string out = std::string(kMagic) + "\n";
    // Left out when empty, since readHeader() refuses `version` with no word after it.
    if (!r.version.empty()) out += "version " + r.version + "\n";
    out += "seed " + exact(r.seed) + "\n";
    out += "size " + exact(r.width) + " " + exact(r.height) + "\n";
    out += std::string("web ") + (r.web ? "yes" : "no") + "\n";
    out += "house-ads " + exact(r.adsDelay) + " " + exact(r.adsFill) + "\n";
    for (const auto& [key, v] : r.startStore) out += "start-pref " + prefText(key, v) + "\n";
    if (r.watchFrom) out += "watch-from " + exact(r.watchFrom) + "\n";
    // Starts empty, as in parseReplay(), so the first run gives its length and the first press its
    // point.
    Said said;
    for (const ReplayEvent& e : r.events) writeEvent(out, e, said);
    if (r.hasEnd) {
        for (const auto& [key, v] : r.endStore) out += "end-pref " + prefText(key, v) + "\n";
        // Written even when the field is empty, so an end state without preferences still sets
        // `hasEnd` when read back.
        out += "end-field " + quotedText(r.endField) + "\n";
    }
    return out;
}

Replay parseReplay(const std::string& whole, const std::string& name) {
    Replay r;
    std::vector<std::string> lines = splitLines(whole);
    size_t n = 0;
    bool inEvents = false;
    Said said;
    try {
        if (lines.empty() || (++n, lines[0] != kMagic))
            throw std::runtime_error("not a replay (no '" + std::string(kMagic) + "')");
        for (size_t i = 1; i < lines.size(); ++i) {
            n = i + 1;
            std::string& text = lines[i];
            // A carriage return left at the end would otherwise stick to the line's last word.
            if (!text.empty() && text.back() == '\r') text.pop_back();
            Line l = split(text, 1);
            if (l.words.empty() || l.words[0][0] == '#') continue;
            const std::string& w = l.words[0];
            if (w == "end-pref") {
                r.hasEnd = true;
                r.endStore.insert(readPref(l.rest));
            } else if (w == "end-field") {
                r.hasEnd = true;
                r.endField = unquoted(l.rest);
            } else if (!inEvents && readHeader(text, r)) {
                // Header lines are tried only until the first event; a `seed` after that is
                // refused.
                continue;
            } else if (r.hasEnd) {
                throw std::runtime_error("'" + w + "' after the end state");
            } else {
                inEvents = true;
                r.events.push_back(readEvent(text, said));
            }
        }
    } catch (const std::exception& e) {
        // Gives messages such as `name:3: 'x' is not a number`.
        throw std::runtime_error(name + ":" + std::to_string(n) + ": " + e.what());
    }
    // The events are all counted only now, as watch-from comes before them. A value equal to the
    // count passes: with 4 events, 4 is accepted and 5 is not.
    if (r.watchFrom > r.events.size()) throw std::runtime_error(name + ": watch-from lies beyond the last event");
    return r;
}

Replay parseReplay(std::istream& in, const std::string& name) {
    // The empty second iterator stands for the end of the stream, so everything left in it is
    // read.
    return parseReplay(std::string(std::istreambuf_iterator<char>(in), {}), name);
}

}  // namespace pd
