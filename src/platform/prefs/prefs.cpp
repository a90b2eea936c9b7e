/*
 * Loads the backend's table once, at construction, and answers typed lookups from that copy.
 */
#include "platform/prefs/prefs.h"

namespace pd {

Prefs::Prefs(std::shared_ptr<PrefsBackend> backend) : backend_(std::move(backend)) {
    table_ = backend_->load();
}

template <class T>
static T read(const PrefTable& t, const std::string& key, const T& def) {
    auto it = t.find(key);
    if (it == t.end()) return def;
    // Nothing is converted: a stored int 3 asked for as a float gives `def`.
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
}

int32_t Prefs::getInt(const std::string& key, int32_t def) const { return read(table_, key, def); }
float Prefs::getFloat(const std::string& key, float def) const { return read(table_, key, def); }
std::string Prefs::getString(const std::string& key, const std::string& def) const {
    return read(table_, key, def);
}

void Prefs::set(const std::string& key, PrefValue v) {
    // The backend goes first because the next line moves `v` away.
    backend_->write(key, v);
    table_[key] = std::move(v);
}

}  // namespace pd
