#pragma once
#include <stdexcept>
#include <string>

#include "platform/prefs/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pd {

// Another run of the game holds the store: two games on one store would overwrite each
// other's records.
class StoreInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One SQLite file in WAL mode, held by one game at a time through a lock file beside it.
// A damaged or foreign file is moved aside (never over another file) and a fresh store takes
// its place; a store that cannot be used for any other reason (full disk, no rights, locked)
// is left as it is, and the run plays on memory alone.
class SqlitePrefsBackend : public PrefsBackend {
public:
    // Throws StoreInUse when another game holds the store.
    explicit SqlitePrefsBackend(std::string path);
    ~SqlitePrefsBackend() override;
    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;
    PrefTable load() override;
    void write(const std::string& key, const PrefValue& value) override;
    // Where a damaged file was moved, empty when none was.
    const std::string& setAsidePath() const { return setAside_; }
    // False when this run's values live in memory only.
    bool keepsRecords() const { return db_ != nullptr; }
    int failedWrites() const { return failedWrites_; }
    // The per-user default location of the store.
    static std::string defaultPath();

private:
    struct Problem;
    void holdLock();
    Problem open();
    void close();
    void recoverFrom(const Problem& damage);
    // Moves the damaged file, then its WAL and shared memory, to `aside`; what failed, or "".
    std::string moveAside(const std::string& aside);
    std::string path_;
    std::string setAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    int lockFd_ = -1;
    int failedWrites_ = 0;
};

}  // namespace pd
