/*
 * Reads JSON text into a tree of Json values, edits such trees and writes them back as compact
 * text. Json::parse runs a JsonReader, whose methods share one position and one line counter and
 * call each other down through nested values; value() stamps each result with the line it starts
 * on. The first error throws JsonSyntaxError, so no partial tree comes back. Numbers remember
 * whether they were written whole, which dump() uses to keep 2 and 2.0 apart.
 */
#include "platform/resources/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace pd {

Json Json::array(std::initializer_list<Json> items) {
    Json j;
    j.kind_ = Kind::Array;
    j.items_ = items;
    return j;
}

Json Json::object(std::initializer_list<Member> members) {
    Json j;
    j.kind_ = Kind::Object;
    // Goes through operator[], so a key given twice keeps its first place and its last value.
    for (const Member& m : members) j[m.first] = m.second;
    return j;
}

// A linear search in stored order. The result points into this value's own members, so don't hold
// it while adding keys.
const Json* Json::find(std::string_view key) const {
    for (const Member& m : members_)
        if (m.first == key) return &m.second;
    return nullptr;
}

// A value of another kind gives the default just as an absent key does, unlike AssetNode::str,
// which throws.
std::string Json::stringOr(std::string_view key, const std::string& def) const {
    const Json* v = find(key);
    return v && v->isString() ? v->string() : def;
}

void Json::push(Json v) {
    if (isNull()) kind_ = Kind::Array;
    items_.push_back(std::move(v));
}

// Looking up a missing key adds it with a null value, and a null value becomes an object first.
// Use find() to look without changing anything.
Json& Json::operator[](const std::string& key) {
    if (isNull()) kind_ = Kind::Object;
    for (Member& m : members_)
        if (m.first == key) return m.second;
    return members_.emplace_back(key, Json()).second;
}

// Only the top level is merged: {"a":{"x":1}} merged with {"a":{"y":2}} becomes {"a":{"y":2}}.
void Json::merge(const Json& other) {
    for (const Member& m : other.members()) (*this)[m.first] = m.second;
}

// A recursive descent over the text, counting lines as it goes.
class JsonReader {
public:
    // Keeps a view and not a copy, so the text must outlive the reader.
    explicit JsonReader(std::string_view text) : text_(text) {}

    Json document() {
        Json v = value(0);
        skipBlanks();
        if (pos_ < text_.size()) fail("after the value", "the end of the text");
        return v;
    }

private:
    // Deeper than any asset needs, shallow enough for the web build's stack.
    static constexpr int kMostDepth = 256;
    std::string_view text_;
    size_t pos_ = 0;
    // Only skipBlanks() advances this. That is enough, because string() refuses a raw newline and
    // no other token can contain one.
    int line_ = 1;

    // Describes the character at pos_, so callers must leave pos_ on the offending one.
    [[noreturn]] void fail(const std::string& where, const std::string& expected) const {
        std::string seen = "the end of the text";
        if (pos_ < text_.size()) {
            unsigned char c = static_cast<unsigned char>(text_[pos_]);
            char buf[16];
            if (c >= 0x20 && c < 0x7f) std::snprintf(buf, sizeof buf, "'%c'", c);
            else std::snprintf(buf, sizeof buf, "byte 0x%02x", c);
            seen = buf;
        }
        throw JsonSyntaxError(line_, "syntax error " + where + " - unexpected " + seen + "; expected " + expected);
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    // A zero byte in the text looks the same as the end here; string() calls atEnd() first to tell
    // them apart.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    void skipBlanks() {
        for (; !atEnd(); ++pos_) {
            char c = text_[pos_];
            if (c == '\n') ++line_;
            else if (c != ' ' && c != '\t' && c != '\r') return;
        }
    }

    bool take(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }

    Json value(int depth) {
        skipBlanks();
        // The outermost value has depth 0, so a value at depth 256 is read and one at 257 is
        // refused before the recursion goes on.
        if (depth > kMostDepth) fail("in a value", "less nesting");
        // Saved before reading, since line_ will have moved to the closing bracket once an array
        // or object over several lines is done.
        int line = line_;
        Json v = valueHere(depth);
        v.line_ = line;
        return v;
    }

    Json valueHere(int depth) {
        char c = peek();
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') return Json(string());
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        if (word("true")) return Json(true);
        if (word("false")) return Json(false);
        if (word("null")) return Json();
        fail("in a value", "a value");
    }

    // Doesn't look at what follows the word: in "truex" it takes "true", and the caller then fails
    // on the 'x'.
    bool word(std::string_view w) {
        if (text_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }

    Json object(int depth) {
        Json o = Json::object();
        ++pos_;
        skipBlanks();
        // An empty object is accepted only here, before the loop. After a comma a key must follow,
        // so {"a":1,} is an error.
        if (take('}')) return o;
        for (;;) {
            skipBlanks();
            if (peek() != '"') fail("in an object", "a key in quotes");
            std::string key = string();
            skipBlanks();
            if (!take(':')) fail("after an object's key", "':'");
            o[key] = value(depth + 1);  // a key written twice keeps its last value
            skipBlanks();
            if (take('}')) return o;
            if (!take(',')) fail("in an object", "',' or '}'");
        }
    }

    Json array(int depth) {
        Json a = Json::array();
        ++pos_;
        skipBlanks();
        if (take(']')) return a;
        for (;;) {
            // A comma leads back to here, and ']' starts no value, so [1,] is an error.
            a.items_.push_back(value(depth + 1));
            skipBlanks();
            if (take(']')) return a;
            if (!take(',')) fail("in an array", "',' or ']'");
        }
    }

    Json number() {
        size_t start = pos_;
        take('-');
        // A leading zero stands alone: "01" is read as 0, and the caller then fails on the '1'.
        if (!take('0')) digits();
        bool whole = true;
        if (take('.')) {
            digits();
            whole = false;
        }
        if (take('e') || take('E')) {
            if (!take('+')) take('-');
            digits();
            whole = false;
        }
        double v = 0;
        auto [end, err] = std::from_chars(text_.data() + start, text_.data() + pos_, v);
        // The grammar was checked above, so what fails here is the size, as with 1e999. Going back
        // to the start makes the message show the number's first character.
        if (err != std::errc() || end != text_.data() + pos_) {
            pos_ = start;
            fail("in a number", "a number a double can hold");
        }
        Json j(v);
        j.whole_ = whole;
        return j;
    }

    bool digitHere() const { return peek() >= '0' && peek() <= '9'; }

    // Wants at least one digit, which refuses "-", "1." and "2e".
    void digits() {
        if (!digitHere()) fail("in a number", "a digit");
        while (digitHere()) ++pos_;
    }

    std::string string() {
        std::string s;
        ++pos_;
        for (;;) {
            if (atEnd()) fail("in a text", "its closing '\"'");
            // Unsigned, so that bytes from 0x80 up go to utf8() and are not taken for negative
            // values below 0x20.
            unsigned char c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return s;
            }
            if (c < 0x20) fail("in a text", "no control character (write it as an escape)");
            if (c == '\\') escape(s);
            else if (c < 0x80) s += text_[pos_++];
            else utf8(s);
        }
    }

    void escape(std::string& s) {
        ++pos_;
        char c = peek();
        const char* plain = "\"\\/bfnrt";
        // Pairs with plain by index, so both must keep the same order and length. At the end of
        // the text c is zero, which matches nothing and fails below.
        const char* meant = "\"\\/\b\f\n\r\t";
        for (int i = 0; plain[i]; ++i)
            if (c == plain[i]) {
                s += meant[i];
                ++pos_;
                return;
            }
        if (c != 'u') fail("in a text's escape", "one of \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u");
        ++pos_;
        unsigned code = hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) fail("in a text's escape", "a high surrogate before a low one");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (!word("\\u")) fail("in a text's escape", "the low surrogate of a pair");
            unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("in a text's escape", "the low surrogate of a pair");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(s, code);
    }

    unsigned hex4() {
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = peek();
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) fail("in a text's escape", "four hexadecimal digits");
            code = code * 16 + unsigned(d);
            ++pos_;
        }
        return code;
    }

    // Splits the code into six-bit groups from the low end, with the length marked in the first
    // byte: 0xE9 becomes C3 A9. The caller has already ruled out lone surrogates.
    static void appendUtf8(std::string& s, unsigned code) {
        if (code < 0x80) {
            s += char(code);
        } else if (code < 0x800) {
            s += char(0xC0 | (code >> 6));
            s += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            s += char(0xE0 | (code >> 12));
            s += char(0x80 | ((code >> 6) & 0x3F));
            s += char(0x80 | (code & 0x3F));
        } else {
            s += char(0xF0 | (code >> 18));
            s += char(0x80 | ((code >> 12) & 0x3F));
            s += char(0x80 | ((code >> 6) & 0x3F));
            s += char(0x80 | (code & 0x3F));
        }
    }

    // One well-formed UTF-8 character, copied as it stands (labels draw these glyphs).
    void utf8(std::string& s) {
        unsigned char c = static_cast<unsigned char>(text_[pos_]);
        // C0 and C1 could only begin an overlong form, and F5 and above lie past the last code
        // point, so none of them may lead.
        int more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
        if (more < 0) fail("in a text", "well-formed UTF-8");
        // Keeps the payload bits of the lead byte: five, four or three for one, two or three
        // further bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
        unsigned code = c & (0x3F >> more);
        for (int i = 1; i <= more; ++i) {
            // Past the end a zero stands in, which fails the continuation test below.
            unsigned char n = pos_ + i < text_.size() ? static_cast<unsigned char>(text_[pos_ + i]) : 0;
            if ((n & 0xC0) != 0x80) fail("in a text", "well-formed UTF-8");
            code = code << 6 | (n & 0x3F);
        }
        // Refuses a code padded into more bytes than it needs, such as E0 80 80. Two-byte forms
        // need no test, since a lead of C2 already means at least 0x80.
        bool shortest = more == 1 || (more == 2 && code >= 0x800) || (more == 3 && code >= 0x10000);
        if (!shortest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) fail("in a text", "well-formed UTF-8");
        s.append(text_.substr(pos_, size_t(more) + 1));
        pos_ += size_t(more) + 1;
    }
};

Json Json::parse(std::string_view text) { return JsonReader(text).document(); }

namespace {

void writeString(std::string& out, const std::string& s) {
    out += '"';
    for (char ch : s) {
        // The test for control characters needs the unsigned value: where char is signed, UTF-8
        // bytes would be negative and get escaped.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void writeNumber(std::string& out, double v, bool whole) {
    // JSON has no way to write infinity or NaN, so these become null and do not read back as
    // numbers.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[40];
    char* end;
    // The limit lies just below 2^63 (about 9.223e18), which keeps the cast to long long defined.
    // Larger whole numbers take the other branch and read back as not whole.
    if (whole && std::fabs(v) < 9.2e18) {
        end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)).ptr;
    } else {
        // Without a precision, to_chars writes the shortest digits that read back to the same
        // double, leaving ample room in buf for the ".0" below.
        end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        // A fraction stays a fraction when read back: 2.0, not 2.
        if (std::string_view(buf, size_t(end - buf)).find_first_of(".e") == std::string_view::npos) {
            *end++ = '.';
            *end++ = '0';
        }
    }
    // to_chars writes no terminating zero, so the end pointer sets the length.
    out.append(buf, end);
}

// Calls itself for nested values and writes no blanks. Members come out in stored order, not
// sorted as AssetNode::members() gives them.
void write(std::string& out, const Json& j) {
    switch (j.kind()) {
        case Json::Kind::Null: out += "null"; break;
        case Json::Kind::Boolean: out += j.boolean() ? "true" : "false"; break;
        case Json::Kind::Number: writeNumber(out, j.number(), j.isWholeNumber()); break;
        case Json::Kind::String: writeString(out, j.string()); break;
        case Json::Kind::Array:
            out += '[';
            for (size_t i = 0; i < j.items().size(); ++i) {
                if (i) out += ',';
                write(out, j.items()[i]);
            }
            out += ']';
            break;
        case Json::Kind::Object:
            out += '{';
            for (size_t i = 0; i < j.members().size(); ++i) {
                if (i) out += ',';
                writeString(out, j.members()[i].first);
                out += ':';
                write(out, j.members()[i].second);
            }
            out += '}';
            break;
    }
}

}  // namespace

std::string Json::dump() const {
    std::string out;
    write(out, *this);
    return out;
}

}  // namespace pd
