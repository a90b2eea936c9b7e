#include "sqlite/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace pd {

namespace fs = std::filesystem;

namespace {
enum Kind { kInt = 0, kFloat = 1, kString = 2 };
constexpr int kBusyWaitMs = 2000;
constexpr int kMostAsideNames = 1000;
const char* const kCompanions[] = {"-wal", "-shm"};

bool exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// Moves `from` to `to` only while nothing is called `to`: a backup is never overwritten.
bool moveNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system without the flag: a hard link fails just as surely on an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    return ::unlink(from.c_str()) == 0;
}

// A name beside `path` that neither a file nor its companions use yet.
std::string freeAsideName(const std::string& path) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    std::string base = path + ".damaged-" + std::to_string(stamp);
    for (int n = 1; n <= kMostAsideNames; ++n) {
        std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = exists(name);
        for (const char* c : kCompanions) taken = taken || exists(name + c);
        if (!taken) return name;
    }
    return "";
}
// A file that does not begin as an SQLite database does, told before SQLite opens it: SQLite
// would meet it with a WAL beside it and might trim that WAL.
bool beginsAsADatabase(const std::string& path) {
    static constexpr char kHeader[] = "SQLite format 3";  // with its closing zero: 16 bytes
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;  // absent, or unreadable: opening it says which
    char head[sizeof kHeader] = {};
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == 0 || (n == sizeof head && std::memcmp(head, kHeader, sizeof head) == 0);
}
}  // namespace

// Why the store could not be opened; damage is what moving the file aside can mend.
struct SqlitePrefsBackend::Problem {
    int code = SQLITE_OK;
    std::string reason;
    bool damaged() const { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }
    explicit operator bool() const { return code != SQLITE_OK; }
};

std::string SqlitePrefsBackend::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local" / "share";
    return (base / "popdome" / "prefs.sqlite").string();
}

SqlitePrefsBackend::SqlitePrefsBackend(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    holdLock();
    Problem problem = open();
    if (!problem) return;
    close();
    if (problem.damaged()) {
        recoverFrom(problem);
        return;
    }
    std::fprintf(stderr, "popdome: cannot use the preference store %s (%s); it is left as it is, and this run's "
                 "settings and records will not be kept\n", path_.c_str(), problem.reason.c_str());
}

SqlitePrefsBackend::~SqlitePrefsBackend() {
    close();
    if (failedWrites_ > 0)
        std::fprintf(stderr, "popdome: %d preference writes could not be stored in this run\n", failedWrites_);
    if (lockFd_ >= 0) ::close(lockFd_);
}

void SqlitePrefsBackend::holdLock() {
    // A lock file rather than SQLite's own locks: those also answer to a reader that merely
    // looks at the file, and this lock only to another game.
    lockFd_ = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) return;  // a folder we cannot write to: opening the store says why
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return;
    ::close(lockFd_);
    lockFd_ = -1;
    throw StoreInUse("another game is already playing on the preference store " + path_);
}

std::string SqlitePrefsBackend::moveAside(const std::string& aside) {
    if (aside.empty()) return path_ + " could not be moved aside (no free name beside it)";
    auto move = [](const std::string& from, const std::string& to) {
        return moveNoReplace(from, to) ? "" : from + " could not be moved aside (" + std::strerror(errno) + ")";
    };
    if (std::string failed = move(path_, aside); !failed.empty()) return failed;
    setAside_ = aside;
    // The last committed writes may sit in the WAL: it goes with the file, it is never deleted.
    for (const char* c : kCompanions)
        if (exists(path_ + c))
            if (std::string failed = move(path_ + c, aside + c); !failed.empty())
                return failed + " (the store itself is now " + aside + ")";
    return "";
}

void SqlitePrefsBackend::recoverFrom(const Problem& damage) {
    if (std::string failed = moveAside(freeAsideName(path_)); !failed.empty()) {
        std::fprintf(stderr, "popdome: preference store %s is damaged (%s) and %s; this run's settings and records "
                     "will not be kept\n", path_.c_str(), damage.reason.c_str(), failed.c_str());
        return;
    }
    const std::string& aside = setAside_;
    Problem fresh = open();
    if (!fresh) {
        std::fprintf(stderr, "popdome: preference store %s was damaged (%s); kept it as %s and started a fresh one\n",
                     path_.c_str(), damage.reason.c_str(), aside.c_str());
        return;
    }
    close();
    std::fprintf(stderr, "popdome: preference store %s was damaged (%s); kept it as %s, but a fresh one cannot be "
                 "made (%s), so this run's settings and records will not be kept\n",
                 path_.c_str(), damage.reason.c_str(), aside.c_str(), fresh.reason.c_str());
}

void SqlitePrefsBackend::close() {
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

SqlitePrefsBackend::Problem SqlitePrefsBackend::open() {
    auto fail = [this](int rc) {
        return Problem{rc & 0xff, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
    };
    // Told before SQLite opens it: SQLite would open a read-only file for reading alone, leave
    // its WAL beside it, and fail every write of the game.
    if (exists(path_) && ::access(path_.c_str(), R_OK | W_OK) != 0)
        return Problem{SQLITE_READONLY, std::string("it cannot be read and written: ") + std::strerror(errno)};
    if (!beginsAsADatabase(path_)) return Problem{SQLITE_NOTADB, sqlite3_errstr(SQLITE_NOTADB)};
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)"})
        if ((rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    bool ok = rc == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (!ok) return Problem{SQLITE_CORRUPT, "its integrity check failed"};
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs LIMIT 1", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    // Another program's database, with a "prefs" table of another shape: not ours to use.
    if (rc == SQLITE_ERROR) return Problem{SQLITE_NOTADB, "it holds another program's table"};
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_prepare_v2(db_, "INSERT INTO prefs(key, kind, value) VALUES(?, ?, ?) "
                                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                            -1, &upsert_, nullptr);
    return rc == SQLITE_OK ? Problem{} : fail(rc);
}

PrefTable SqlitePrefsBackend::load() {
    PrefTable t;
    sqlite3_stmt* q = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &q, nullptr) != SQLITE_OK) return t;
    while (sqlite3_step(q) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(q, 0);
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
    if (!db_) return;  // playing on memory alone, as start-up said
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, kInt);
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert_, 2, kFloat);
        sqlite3_bind_double(upsert_, 3, *f);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, kString);
        sqlite3_bind_text(upsert_, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(upsert_) == SQLITE_DONE) return;
    // A full disk fails every write after the first: one line now, the count at the end.
    if (failedWrites_++ == 0)
        std::fprintf(stderr, "popdome: could not store preference %s (%s); further failures are only counted\n",
                     key.c_str(), sqlite3_errmsg(db_));
}

}  // namespace pd
