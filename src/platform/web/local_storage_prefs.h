#pragma once
// The web build's preference store: one window.localStorage entry per key, read once at start
// and written through on every change. A browser that refuses storage (private mode, a full
// quota) leaves the game running on its in-memory table, said once on the console.
#include <optional>
#include <string>

#include "platform/prefs/prefs.h"

namespace pd {

class LocalStoragePrefsBackend : public PrefsBackend {
public:
    // Entries are stored under `prefix` + key, so other pages of the same site keep theirs.
    explicit LocalStoragePrefsBackend(std::string prefix = "popdome.");
    PrefTable load() override;
    void write(const std::string& key, const PrefValue& value) override;

    // The stored text of a value ("i:3", "f:0.5", "s:On") and back; nothing for a damaged text.
    static std::string encode(const PrefValue& value);
    static std::optional<PrefValue> decode(const std::string& text);

private:
    void refused(const std::string& reason);
    std::string prefix_;
    bool warned_ = false;
};

}  // namespace pd
