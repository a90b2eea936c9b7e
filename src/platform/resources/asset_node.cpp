#include "platform/resources/asset_node.h"

#include <nlohmann/json.hpp>

#include "platform/core/file.h"

namespace pd {

using nlohmann::json;

struct AssetDocument::Values {
    json root;
};

AssetError::AssetError(const std::string& f, int l, const std::string& fld, const std::string& what)
    : std::runtime_error(f + ":" + std::to_string(l) + ": field '" + fld + "': " + what),
      file(f), line(l), field(fld) {}

namespace {

std::string escapePointer(const std::string& key) {
    std::string r;
    for (char c : key) {
        if (c == '~') r += "~0";
        else if (c == '/') r += "~1";
        else r += c;
    }
    return r;
}

// Counts lines as the parser consumes characters, so each SAX event knows its line.
struct LineCounter {
    const char* p;
    int* line;
    bool* lastWasNewline;
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    reference operator*() const { return *p; }
    LineCounter& operator++() {
        *lastWasNewline = *p == '\n';
        if (*lastWasNewline) ++*line;
        ++p;
        return *this;
    }
    bool operator==(const LineCounter& o) const { return p == o.p; }
    bool operator!=(const LineCounter& o) const { return p != o.p; }
};

// Builds the document and records the line of every value by its JSON pointer.
struct Builder : nlohmann::json_sax<json> {
    json& root;
    std::unordered_map<std::string, int>& lines;
    const int& line;
    const bool& lastWasNewline;
    std::vector<json*> stack;
    std::vector<std::string> paths;
    std::string pendingKey;
    std::string error;
    int errorLine = 0;
    Builder(json& r, std::unordered_map<std::string, int>& ls, const int& l, const bool& nl)
        : root(r), lines(ls), line(l), lastWasNewline(nl) {}

    std::string childPath() {
        if (stack.empty()) return "";
        json* top = stack.back();
        if (top->is_array()) return paths.back() + "/" + std::to_string(top->size());
        return paths.back() + "/" + escapePointer(pendingKey);
    }
    json* place(json v, std::string& path) {
        path = childPath();
        lines[path] = line;
        if (stack.empty()) {
            root = std::move(v);
            return &root;
        }
        json* top = stack.back();
        if (top->is_array()) {
            top->push_back(std::move(v));
            return &top->back();
        }
        json& slot = (*top)[pendingKey];
        slot = std::move(v);
        return &slot;
    }
    bool value(json v) {
        std::string p;
        place(std::move(v), p);
        return true;
    }
    // A number ends only when the parser has read the character after it, maybe a newline.
    bool number(json v) {
        std::string p;
        place(std::move(v), p);
        if (lastWasNewline) --lines[p];
        return true;
    }
    bool null() override { return value(nullptr); }
    bool boolean(bool v) override { return value(v); }
    bool number_integer(number_integer_t v) override { return number(v); }
    bool number_unsigned(number_unsigned_t v) override { return number(v); }
    bool number_float(number_float_t v, const string_t&) override { return number(v); }
    bool string(string_t& v) override { return value(v); }
    bool binary(binary_t&) override { return value(nullptr); }
    bool open(json v) {
        std::string p;
        json* j = place(std::move(v), p);
        stack.push_back(j);
        paths.push_back(p);
        return true;
    }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool close() {
        stack.pop_back();
        paths.pop_back();
        return true;
    }
    bool key(string_t& k) override {
        pendingKey = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        errorLine = line;
        return false;
    }
};

}  // namespace

AssetDocument::AssetDocument(std::string file, std::unique_ptr<Values> values)
    : file_(std::move(file)), values_(std::move(values)) {}

AssetDocument::~AssetDocument() = default;

std::shared_ptr<AssetDocument> AssetDocument::parse(const std::string& file, const std::string& text) {
    std::shared_ptr<AssetDocument> doc(new AssetDocument(file, std::make_unique<Values>()));
    int line = 1;
    bool lastWasNewline = false;
    Builder b(doc->values_->root, doc->lines_, line, lastWasNewline);
    LineCounter first{text.data(), &line, &lastWasNewline}, last{text.data() + text.size(), &line, &lastWasNewline};
    bool ok = json::sax_parse(first, last, &b);
    if (!ok || !b.error.empty()) {
        std::string msg = b.error;
        auto pos = msg.find("syntax error");
        if (pos != std::string::npos) msg = msg.substr(pos);
        throw AssetError(file, b.errorLine ? b.errorLine : line, "(syntax)", msg.empty() ? "not valid JSON" : msg);
    }
    return doc;
}

std::shared_ptr<AssetDocument> AssetDocument::load(const std::string& path) {
    std::optional<std::string> text = readFile(path);
    if (!text) throw AssetError(path, 0, "(file)", "cannot be read");
    return parse(path, *text);
}

namespace {

const json& valueOf(const void* value) { return *static_cast<const json*>(value); }

}  // namespace

AssetNode::AssetNode(std::shared_ptr<const AssetDocument> doc, const void* value, std::string pointer)
    : doc_(std::move(doc)), value_(value), pointer_(std::move(pointer)) {}

AssetNode AssetNode::root(std::shared_ptr<const AssetDocument> doc) {
    const json* r = &doc->values_->root;
    return AssetNode(std::move(doc), r, "");
}

bool AssetNode::isArray() const { return valueOf(value_).is_array(); }
bool AssetNode::isObject() const { return valueOf(value_).is_object(); }
bool AssetNode::isString() const { return valueOf(value_).is_string(); }
size_t AssetNode::size() const { return valueOf(value_).size(); }

int AssetNode::line() const {
    auto it = doc_->lines_.find(pointer_);
    return it == doc_->lines_.end() ? 0 : it->second;
}

void AssetNode::fail(const std::string& field, const std::string& what) const {
    std::string ptr = pointer_ + "/" + escapePointer(field);
    auto it = doc_->lines_.find(ptr);
    int l = it != doc_->lines_.end() ? it->second : line();
    throw AssetError(doc_->file(), l, pointer_.empty() ? field : pointer_.substr(1) + "/" + field, what);
}

bool AssetNode::has(const std::string& key) const { return valueOf(value_).is_object() && valueOf(value_).contains(key); }

AssetNode AssetNode::at(const std::string& key) const {
    if (!valueOf(value_).is_object()) fail(key, "expected inside an object");
    auto it = valueOf(value_).find(key);
    if (it == valueOf(value_).end()) fail(key, "is missing");
    return AssetNode(doc_, &*it, pointer_ + "/" + escapePointer(key));
}

AssetNode AssetNode::at(size_t index) const {
    return AssetNode(doc_, &valueOf(value_)[index], pointer_ + "/" + std::to_string(index));
}

std::vector<AssetNode> AssetNode::items() const {
    std::vector<AssetNode> r;
    if (!valueOf(value_).is_array()) return r;
    for (size_t i = 0; i < valueOf(value_).size(); ++i) r.push_back(at(i));
    return r;
}

std::vector<std::pair<std::string, AssetNode>> AssetNode::members() const {
    std::vector<std::pair<std::string, AssetNode>> r;
    if (!valueOf(value_).is_object()) return r;
    for (auto it = valueOf(value_).begin(); it != valueOf(value_).end(); ++it)
        r.emplace_back(it.key(), AssetNode(doc_, &*it, pointer_ + "/" + escapePointer(it.key())));
    return r;
}

std::string AssetNode::asString() const {
    if (!valueOf(value_).is_string()) {
        throw AssetError(doc_->file(), line(), pointer_.empty() ? "(root)" : pointer_.substr(1), "expected a string");
    }
    return valueOf(value_).get<std::string>();
}

float AssetNode::asNumber() const {
    if (!valueOf(value_).is_number())
        throw AssetError(doc_->file(), line(), pointer_.empty() ? "(root)" : pointer_.substr(1), "expected a number");
    return valueOf(value_).get<float>();
}

std::string AssetNode::str(const std::string& key) const { return at(key).asString(); }
std::string AssetNode::str(const std::string& key, const std::string& def) const {
    return has(key) ? at(key).asString() : def;
}
float AssetNode::num(const std::string& key) const { return at(key).asNumber(); }
float AssetNode::num(const std::string& key, float def) const { return has(key) ? at(key).asNumber() : def; }
int AssetNode::integer(const std::string& key, int def) const {
    if (!has(key)) return def;
    AssetNode n = at(key);
    if (!valueOf(n.value_).is_number_integer()) fail(key, "expected a whole number");
    return valueOf(n.value_).get<int>();
}
bool AssetNode::flag(const std::string& key, bool def) const {
    if (!has(key)) return def;
    if (!valueOf(at(key).value_).is_boolean()) fail(key, "expected true or false");
    return valueOf(at(key).value_).get<bool>();
}

Vec3 AssetNode::vec3(const std::string& key, Vec3 def) const {
    if (!has(key)) return def;
    AssetNode n = at(key);
    if (!n.isArray() || n.size() != 3) fail(key, "expected [x, y, z]");
    return {n.at(size_t{0}).asNumber(), n.at(size_t{1}).asNumber(), n.at(size_t{2}).asNumber()};
}

namespace {
// The colour `n`, which `owner` holds under `field`.
Color colorOf(const AssetNode& owner, const std::string& field, const AssetNode& n) {
    if (!n.isArray() || (n.size() != 3 && n.size() != 4)) owner.fail(field, "expected [r, g, b] or [r, g, b, a]");
    Color c{n.at(size_t{0}).asNumber(), n.at(size_t{1}).asNumber(), n.at(size_t{2}).asNumber(), 1};
    if (n.size() == 4) c.a = n.at(size_t{3}).asNumber();
    return c;
}
}  // namespace

Color AssetNode::color(const std::string& key, Color def) const { return has(key) ? colorOf(*this, key, at(key)) : def; }

std::vector<Color> AssetNode::colors(const std::string& key) const {
    std::vector<Color> out;
    if (!has(key)) return out;
    AssetNode list = at(key);
    if (!list.isArray()) fail(key, "expected a list of colours");
    for (size_t i = 0; i < list.size(); ++i) out.push_back(colorOf(list, std::to_string(i), list.at(i)));
    return out;
}

}  // namespace pd
