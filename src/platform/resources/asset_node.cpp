/*
 * Wraps parsed JSON in nodes whose typed reads fail with the file, line and field path.
 * AssetDocument::load reads the text and hands it to parse, AssetNode::root gives the first node,
 * and at() steps down from there. Each node shares ownership of the document, so its raw pointer
 * into the value tree stays good after the caller lets go of the document. Reads that take a
 * default use it only for an absent key: a present value of the wrong type still throws
 * AssetError.
 */
#include "platform/resources/asset_node.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "platform/core/file.h"
#include "platform/resources/json.h"

namespace pd {

AssetError::AssetError(const std::string& f, int l, const std::string& fld, const std::string& what)
    : std::runtime_error(f + ":" + std::to_string(l) + ": field '" + fld + "': " + what),
      file(f), line(l), field(fld) {}

namespace {

// Keeps a slash inside a key from looking like a step in the path: the key "a/b" becomes "a~1b".
// The tilde is escaped too, so that a key holding "~1" stays distinct.
std::string escapePointer(const std::string& key) {
    std::string r;
    for (char c : key) {
        if (c == '~') r += "~0";
        else if (c == '/') r += "~1";
        else r += c;
    }
    return r;
}

}  // namespace

AssetDocument::AssetDocument(std::string file, std::unique_ptr<Json> root)
    : file_(std::move(file)), root_(std::move(root)) {}

// Defined here because the header only declares Json, and destroying the unique_ptr needs the
// complete type.
AssetDocument::~AssetDocument() = default;

std::shared_ptr<AssetDocument> AssetDocument::parse(const std::string& file, const std::string& text) {
    try {
        // The constructor is private, so make_shared could not call it.
        return std::shared_ptr<AssetDocument>(new AssetDocument(file, std::make_unique<Json>(Json::parse(text))));
    } catch (const JsonSyntaxError& e) {
        throw AssetError(file, e.line, "(syntax)", e.what());
    }
}

std::shared_ptr<AssetDocument> AssetDocument::load(const std::string& path) {
    std::optional<std::string> text = readFile(path);
    if (!text) throw AssetError(path, 0, "(file)", "cannot be read");
    return parse(path, *text);
}

AssetNode::AssetNode(std::shared_ptr<const AssetDocument> doc, const Json* value, std::string pointer)
    : doc_(std::move(doc)), value_(value), pointer_(std::move(pointer)) {}

AssetNode AssetNode::root(std::shared_ptr<const AssetDocument> doc) {
    // Taken before doc is moved from: inside the call below, the order of the arguments'
    // evaluation is not fixed.
    const Json* r = doc->root_.get();
    return AssetNode(std::move(doc), r, "");
}

bool AssetNode::isArray() const { return value_->isArray(); }
bool AssetNode::isObject() const { return value_->isObject(); }
bool AssetNode::isString() const { return value_->isString(); }
size_t AssetNode::size() const { return value_->size(); }

int AssetNode::line() const { return value_->line(); }

namespace {

// The value a container holds under `field` (a key, or an array's index), if any.
const Json* childOf(const Json& owner, const std::string& field) {
    if (owner.isObject()) return owner.find(field);
    size_t index = 0;
    auto [end, err] = std::from_chars(field.data(), field.data() + field.size(), index);
    // The whole text must be digits: "12" is an index, while "1x" and an empty field are not.
    bool isIndex = err == std::errc() && end == field.data() + field.size();
    return owner.isArray() && isIndex && index < owner.size() ? &owner.items()[index] : nullptr;
}

}  // namespace

// Reports the line of the child when it exists, otherwise the line of this node, which is the
// nearest place for a missing key. At pointer "/lamp/glow" the field "size" is named
// "lamp/glow/size", without the leading slash.
void AssetNode::fail(const std::string& field, const std::string& what) const {
    const Json* child = childOf(*value_, field);
    int l = child ? child->line() : line();
    throw AssetError(doc_->file(), l, pointer_.empty() ? field : pointer_.substr(1) + "/" + field, what);
}

bool AssetNode::has(const std::string& key) const { return value_->contains(key); }

AssetNode AssetNode::at(const std::string& key) const {
    if (!value_->isObject()) fail(key, "expected inside an object");
    const Json* v = value_->find(key);
    if (!v) fail(key, "is missing");
    return AssetNode(doc_, v, pointer_ + "/" + escapePointer(key));
}

AssetNode AssetNode::at(size_t index) const {
    if (!value_->isArray() || index >= value_->size()) fail(std::to_string(index), "is missing");
    return AssetNode(doc_, &value_->items()[index], pointer_ + "/" + std::to_string(index));
}

// A node that is not an array gives an empty list, not an error.
std::vector<AssetNode> AssetNode::items() const {
    std::vector<AssetNode> r;
    if (!value_->isArray()) return r;
    for (size_t i = 0; i < value_->size(); ++i) r.push_back(at(i));
    return r;
}

std::vector<std::pair<std::string, AssetNode>> AssetNode::members() const {
    std::vector<std::pair<std::string, AssetNode>> r;
    // m has to be a reference: the new node keeps the address of m.second, which must lie in the
    // document and not in a loop copy.
    for (const Json::Member& m : value_->members())
        r.emplace_back(m.first, AssetNode(doc_, &m.second, pointer_ + "/" + escapePointer(m.first)));
    std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return r;
}

std::string AssetNode::asString() const {
    // Throws directly instead of through fail(), which would add a child's name to a path that
    // already ends at this value.
    if (!value_->isString())
        throw AssetError(doc_->file(), line(), pointer_.empty() ? "(root)" : pointer_.substr(1), "expected a string");
    return value_->string();
}

float AssetNode::asNumber() const {
    if (!value_->isNumber())
        throw AssetError(doc_->file(), line(), pointer_.empty() ? "(root)" : pointer_.substr(1), "expected a number");
    return float(value_->number());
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
    double v = n.value_->number();
    // The range is checked before the cast, since converting a double outside int's range is
    // undefined. The JSON reader marks a number with a point or an exponent as not whole, so 3.0
    // and 1e3 are refused as well.
    if (!n.value_->isWholeNumber() || v < INT_MIN || v > INT_MAX) fail(key, "expected a whole number");
    return int(v);
}
bool AssetNode::flag(const std::string& key, bool def) const {
    if (!has(key)) return def;
    const Json* v = at(key).value_;
    if (!v->isBoolean()) fail(key, "expected true or false");
    return v->boolean();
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
    // The owner reports a wrong shape, because fail() wants the parent and the field under it. A
    // component that is not a number is reported by its own node, as in "tint/1".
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
    // The list is the owner here, so a badly shaped third entry of "tints" is named "tints/2" with
    // that entry's own line. One bad entry fails the whole read.
    for (size_t i = 0; i < list.size(); ++i) out.push_back(colorOf(list, std::to_string(i), list.at(i)));
    return out;
}

}  // namespace pd
