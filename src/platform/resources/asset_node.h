#pragma once
// JSON asset files read with the line of every value, so a broken asset names its file, line
// and field.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/vec.h"

namespace pd {

class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& file, int line, const std::string& field, const std::string& what);
    std::string file;
    int line;
    std::string field;
};

struct AssetDocument {
    std::string file;
    nlohmann::json root;
    std::map<std::string, int> lines;  // JSON pointer -> line
    // Parses text; a syntax error is an AssetError naming the line.
    static std::shared_ptr<AssetDocument> parse(const std::string& file, const std::string& text);
    static std::shared_ptr<AssetDocument> load(const std::string& path);
};

// A value inside a document, with typed reads that fail with file, line and field.
class AssetNode {
public:
    AssetNode(std::shared_ptr<const AssetDocument> doc, const nlohmann::json* value, std::string pointer);
    static AssetNode root(std::shared_ptr<const AssetDocument> doc);

    const nlohmann::json& json() const { return *value_; }
    bool has(const std::string& key) const;
    AssetNode at(const std::string& key) const;       // required
    AssetNode at(size_t index) const;
    std::vector<AssetNode> items() const;             // array elements
    std::vector<std::pair<std::string, AssetNode>> members() const;
    bool isArray() const { return value_->is_array(); }
    bool isObject() const { return value_->is_object(); }
    size_t size() const { return value_->size(); }

    std::string str(const std::string& key) const;
    std::string str(const std::string& key, const std::string& def) const;
    float num(const std::string& key) const;
    float num(const std::string& key, float def) const;
    int integer(const std::string& key, int def) const;
    bool flag(const std::string& key, bool def) const;
    Vec3 vec3(const std::string& key, Vec3 def) const;
    Color color(const std::string& key, Color def) const;
    std::string asString() const;
    float asNumber() const;

    [[noreturn]] void fail(const std::string& field, const std::string& what) const;
    int line() const;
    const std::string& file() const { return doc_->file; }
    const std::string& pointer() const { return pointer_; }

private:
    std::shared_ptr<const AssetDocument> doc_;
    const nlohmann::json* value_;
    std::string pointer_;
};

}  // namespace pd
