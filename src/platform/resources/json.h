#pragma once
// JSON values, read and written by the game's own small reader and writer: the assets are read
// into them (each value knows the line it starts on, so a broken asset names its line) and the
// scripts and the page's probes write their answers with them.
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pd {

// A text that is not JSON, with the line where reading stopped.
class JsonSyntaxError : public std::runtime_error {
public:
    JsonSyntaxError(int where, const std::string& what) : std::runtime_error(what), line(where) {}
    int line;
};

class Json {
public:
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    using Member = std::pair<std::string, Json>;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool b) : kind_(Kind::Boolean), boolean_(b) {}
    Json(double v) : kind_(Kind::Number), number_(v) {}
    Json(float v) : Json(double(v)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Json(T v) : kind_(Kind::Number), whole_(true), number_(double(v)) {}
    Json(const char* s) : Json(std::string(s)) {}
    Json(std::string s) : kind_(Kind::String), string_(std::move(s)) {}
    static Json array(std::initializer_list<Json> items = {});
    static Json object(std::initializer_list<Member> members = {});

    // The one value of a whole text; anything else is a JsonSyntaxError.
    static Json parse(std::string_view text);
    // Compact text; numbers read back to the same double, a number that is not finite is null.
    std::string dump() const;

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBoolean() const { return kind_ == Kind::Boolean; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }
    // A number written with no fraction or exponent (or made from an integer).
    bool isWholeNumber() const { return kind_ == Kind::Number && whole_; }

    // Reads of another kind give false, 0, an empty text or no elements.
    bool boolean() const { return boolean_; }
    double number() const { return number_; }
    const std::string& string() const { return string_; }
    const std::vector<Json>& items() const { return items_; }
    const std::vector<Member>& members() const { return members_; }  // in the order written
    size_t size() const { return isArray() ? items_.size() : members_.size(); }

    const Json* find(std::string_view key) const;  // nothing when absent or not an object
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // The text under `key`, or `def` when there is no text there.
    std::string stringOr(std::string_view key, const std::string& def) const;

    void push(Json v);                          // appends to an array (a null becomes one)
    Json& operator[](const std::string& key);   // an object's member, added when absent
    void merge(const Json& other);              // other's members replace or join this object's

    int line() const { return line_; }  // where a parsed value starts; 0 for one made in code

private:
    friend class JsonReader;
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    bool whole_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<Json> items_;
    std::vector<Member> members_;
    int line_ = 0;
};

}  // namespace pd
