#pragma once
// JSON asset files read with the line of every value, so a broken asset names its file, line
// and field. The parser stays inside asset_node.cpp: the game reads assets through AssetNode.
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/vec.h"

namespace pd {

class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& file, int line, const std::string& field, const std::string& what);
    std::string file;
    int line;
    std::string field;
};

// One parsed asset file: its values and the line of each.
class AssetDocument {
public:
    // Parses text; a syntax error is an AssetError naming the line.
    static std::shared_ptr<AssetDocument> parse(const std::string& file, const std::string& text);
    static std::shared_ptr<AssetDocument> load(const std::string& path);
    ~AssetDocument();
    const std::string& file() const { return file_; }

private:
    friend class AssetNode;
    struct Values;  // the parsed tree, known only to asset_node.cpp
    AssetDocument(std::string file, std::unique_ptr<Values> values);
    std::string file_;
    std::unique_ptr<Values> values_;
    std::unordered_map<std::string, int> lines_;  // JSON pointer -> line
};

// A value inside a document, with typed reads that fail with file, line and field.
class AssetNode {
public:
    static AssetNode root(std::shared_ptr<const AssetDocument> doc);

    bool has(const std::string& key) const;
    AssetNode at(const std::string& key) const;       // required
    AssetNode at(size_t index) const;
    std::vector<AssetNode> items() const;             // array elements
    std::vector<std::pair<std::string, AssetNode>> members() const;  // in key order
    bool isArray() const;
    bool isObject() const;
    bool isString() const;
    size_t size() const;

    std::string str(const std::string& key) const;
    std::string str(const std::string& key, const std::string& def) const;
    float num(const std::string& key) const;
    float num(const std::string& key, float def) const;
    int integer(const std::string& key, int def) const;
    bool flag(const std::string& key, bool def) const;
    Vec3 vec3(const std::string& key, Vec3 def) const;
    Color color(const std::string& key, Color def) const;
    std::vector<Color> colors(const std::string& key) const;  // a list of colours; empty when absent
    std::string asString() const;
    float asNumber() const;

    [[noreturn]] void fail(const std::string& field, const std::string& what) const;
    int line() const;
    const std::string& file() const { return doc_->file(); }
    const std::string& pointer() const { return pointer_; }

private:
    // `value` is one of the document's parsed values, opaque outside asset_node.cpp.
    AssetNode(std::shared_ptr<const AssetDocument> doc, const void* value, std::string pointer);
    std::shared_ptr<const AssetDocument> doc_;
    const void* value_;
    std::string pointer_;
};

}  // namespace pd
