#pragma once
// The persistent preference store: int, float and string values by key. Reads come from the
// in-memory table; every write goes through to the backend before it returns.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace pd {

using PrefValue = std::variant<int32_t, float, std::string>;
using PrefTable = std::map<std::string, PrefValue>;

class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;
    virtual PrefTable load() = 0;
    virtual void write(const std::string& key, const PrefValue& value) = 0;
};

class Prefs {
public:
    explicit Prefs(std::shared_ptr<PrefsBackend> backend);
    // The stored value, or `def` when the key is absent or holds another kind.
    int32_t getInt(const std::string& key, int32_t def) const;
    float getFloat(const std::string& key, float def) const;
    std::string getString(const std::string& key, const std::string& def) const;
    void setInt(const std::string& key, int32_t v) { set(key, v); }
    void setFloat(const std::string& key, float v) { set(key, v); }
    void setString(const std::string& key, const std::string& v) { set(key, v); }
    // A value of whichever kind it holds, as a replay or a script writes it.
    void set(const std::string& key, PrefValue v);
    bool has(const std::string& key) const { return table_.count(key) != 0; }
    const PrefTable& table() const { return table_; }

private:
    std::shared_ptr<PrefsBackend> backend_;
    PrefTable table_;
};

// Keeps values for the life of the object: tests, and a restart on the same store.
class MemoryPrefsBackend : public PrefsBackend {
public:
    PrefTable load() override { return table_; }
    void write(const std::string& key, const PrefValue& value) override { table_[key] = value; }
    PrefTable table_;
};

}  // namespace pd
