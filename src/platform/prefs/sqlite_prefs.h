#pragma once
#include <string>

#include "platform/prefs/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pd {

// One SQLite file in WAL mode. A damaged or foreign file is kept under a new name and a
// fresh store takes its place.
class SqlitePrefsBackend : public PrefsBackend {
public:
    explicit SqlitePrefsBackend(std::string path);
    ~SqlitePrefsBackend() override;
    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;
    PrefTable load() override;
    void write(const std::string& key, const PrefValue& value) override;
    // Where a damaged file was moved, empty when none was.
    const std::string& setAsidePath() const { return setAside_; }
    // The per-user default location of the store.
    static std::string defaultPath();

private:
    bool open();
    void close();
    std::string path_;
    std::string setAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace pd
