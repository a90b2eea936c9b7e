/*
 * Keeps preferences in one SQLite table of key, kind and value. Construction makes the folder,
 * then opens and checks the file; if that fails it moves the file aside and tries once more, and a
 * second failure throws. A successful open() leaves a connection and one prepared upsert, which
 * write() reuses and close() finalizes. load() turns rows back into typed values by their kind
 * number.
 */
#include "platform/prefs/sqlite_prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace pd {

namespace fs = std::filesystem;

namespace {
// Stored in the kind column, so changing a number would make existing rows read as another type.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
}  // namespace

std::string SqlitePrefsBackend::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_DATA_HOME counts as unset; with no HOME either, the path is relative to the
    // working directory.
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local" / "share";
    return (base / "popdome" / "prefs.sqlite").string();
}

SqlitePrefsBackend::SqlitePrefsBackend(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (open()) return;
    // A failed open can still leave a handle, which has to go before the file is renamed.
    close();
    // Keep the damaged file for whoever wants to look at it, then start afresh.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    setAside_ = path_ + ".damaged-" + std::to_string(stamp);
    fs::rename(path_, setAside_, ec);
    // These side files go with the moved database; SQLite could otherwise pair them with the new
    // file of the same name.
    fs::remove(path_ + "-wal", ec);
    fs::remove(path_ + "-shm", ec);
    std::fprintf(stderr, "popdome: preference store %s was damaged; kept it as %s and started a fresh one\n",
                 path_.c_str(), setAside_.c_str());
    if (!open()) throw std::runtime_error("cannot create preference store " + path_);
}

SqlitePrefsBackend::~SqlitePrefsBackend() { close(); }

void SqlitePrefsBackend::close() {
    // The statement goes first: sqlite3_close refuses while one is still prepared. The nulls let
    // open() run again afterwards.
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqlitePrefsBackend::open() {
    if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db_, 2000);
    if (!exec(db_, "PRAGMA journal_mode=WAL") || !exec(db_, "PRAGMA synchronous=NORMAL")) return false;
    if (!exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)"))
        return false;
    sqlite3_stmt* check = nullptr;
    // A sound database gives the single row `ok`, otherwise the rows describe problems, so the
    // first row decides.
    bool ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
              sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) return false;
    // A foreign database may hold a "prefs" table of another shape.
    sqlite3_stmt* probe = nullptr;
    // Preparing is enough, as it fails when a named column is missing.
    ok = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs LIMIT 1", -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    if (!ok) return false;
    // ON CONFLICT(key) needs a unique key column, so this also fails on a table without one.
    return sqlite3_prepare_v2(db_, "INSERT INTO prefs(key, kind, value) VALUES(?, ?, ?) "
                                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                              -1, &upsert_, nullptr) == SQLITE_OK;
}

PrefTable SqlitePrefsBackend::load() {
    PrefTable t;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &q, nullptr) != SQLITE_OK) return t;
    while (sqlite3_step(q) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(q, 0);
        // SQLite lets a TEXT primary key be NULL.
        if (!key) continue;
        int kind = sqlite3_column_int(q, 1);
        std::string k(reinterpret_cast<const char*>(key));
        if (kind == kInt) {
            t[k] = static_cast<int32_t>(sqlite3_column_int(q, 2));
        } else if (kind == kFloat) {
            t[k] = static_cast<float>(sqlite3_column_double(q, 2));
        } else if (kind == kString) {
            const unsigned char* v = sqlite3_column_text(q, 2);
            t[k] = std::string(v ? reinterpret_cast<const char*>(v) : "");
        }
        // Rows of an unknown kind are skipped: the key reads as absent.
    }
    sqlite3_finalize(q);
    return t;
}

void SqlitePrefsBackend::write(const std::string& key, const PrefValue& value) {
    // A statement that has been stepped must be reset before it takes new bindings.
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, kInt);
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert_, 2, kFloat);
        // A finite float widens to double exactly, so load() narrows it back to the same value.
        sqlite3_bind_double(upsert_, 3, *f);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, kString);
        sqlite3_bind_text(upsert_, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE)
        std::fprintf(stderr, "popdome: could not store preference %s: %s\n", key.c_str(), sqlite3_errmsg(db_));
}

}  // namespace pd
