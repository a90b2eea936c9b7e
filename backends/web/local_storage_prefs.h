#pragma once
// The web build's preference store: one window.localStorage entry per key, read once at start,
// entry by entry, and written through on every change. An entry that is not the game's own is
// skipped. A browser that refuses storage (private mode, a full quota) leaves the game running
// on its in-memory table, said once on the console; when the entries cannot be read at all,
// nothing is written in that visit.
#include <optional>
#include <string>

#include "platform/prefs/prefs.h"
#include "platform/replay/best_runs.h"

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
    PrefTable unreadable(const std::string& reason);
    void refused(const std::string& reason);
    std::string prefix_;
    bool readable_ = true;
    bool warned_ = false;
};

// The best runs: one localStorage entry per level, "popdome-best-run.Day", outside the
// preference entries. A refused write leaves the run unkept, said on the console.
class LocalStorageBestRunStore : public BestRunStore {
public:
    std::optional<std::string> load(const std::string& level) override;
    void save(const std::string& level, const std::string& replay) override;
    void drop(const std::string& level) override;
};

}  // namespace pd
