#pragma once
// JSON asset files read with the line of every value, so a broken asset names its file, line
// and field. The game reads assets through AssetNode, never the parsed values themselves.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace pd {

class Json;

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
    AssetDocument(std::string file, std::unique_ptr<Json> root);
    std::string file_;
    std::unique_ptr<Json> root_;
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
    AssetNode(std::shared_ptr<const AssetDocument> doc, const Json* value, std::string pointer);
    std::shared_ptr<const AssetDocument> doc_;
    const Json* value_;
    std::string pointer_;
};

}  // namespace pd
