/*
 * Checks the preferences on memory and on SQLite: values keep their kinds, finished writes survive
 * a kill, and a store that cannot be used never stops the game from running on memory. A damaged
 * or foreign database is moved aside and replaced, while failures such as a lock, a read error or
 * missing rights leave the files untouched. Child processes play the crash and the user without
 * rights, FaultVfs makes chosen SQLite calls fail, and the captured error output shows what is
 * said. One backend at a time may hold a store, so each must be released before the same path is
 * opened again.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "platform/prefs/prefs.h"
#include "sqlite/sqlite_prefs.h"
#include "support/fault_vfs.h"
#include "support/temp_dir.h"

namespace pd {
namespace {

namespace fs = std::filesystem;
using pd::testing::TempDir;

// A file that cannot be opened reads as an empty string, so callers that need one to exist must
// check for that.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t linesOf(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

// A store whose game was killed after its last write: the newest records are in the WAL only.
void leaveCrashedStore(const std::string& path) {
    pid_t child = fork();
    if (child == 0) {
        auto* backend = new SqlitePrefsBackend(path);  // never closed, as in a crash
        // The deleter does nothing, so the end of the Prefs object does not close the database
        // either.
        Prefs p{std::shared_ptr<SqlitePrefsBackend>(backend, [](SqlitePrefsBackend*) {})};
        p.setInt("HighDayScore1", 80);
        p.setString("myLevelName", "Night");
        // Leaves without running destructors or exit handlers. A normal close would let SQLite
        // move the WAL's records into the main file, and the WAL would be gone.
        _exit(0);
    }
    // Waits for the child's end, which also frees the locks it held on the store.
    waitpid(child, nullptr, 0);
}

TEST(Prefs, ReadsTheDefaultWhenAbsentOrOfAnotherKind) {
    Prefs p(std::make_shared<MemoryPrefsBackend>());
    EXPECT_EQ(p.getString("paused", "false"), "false");
    p.setString("count_bubble", "7");
    p.setInt("timeCount", 12);
    p.setFloat("bug_x", 1.5f);
    // No kind is converted into another: the text "7" is not the number 7, and the whole number 12
    // is not a float. Each mismatch gives the caller's default, and the stored values stay
    // readable by their own getters.
    EXPECT_EQ(p.getInt("count_bubble", 0), 0);
    EXPECT_EQ(p.getString("timeCount", "x"), "x");
    EXPECT_EQ(p.getFloat("timeCount", 2.f), 2.f);
    EXPECT_EQ(p.getInt("bug_x", 3), 3);
    EXPECT_EQ(p.getInt("timeCount", 0), 12);
    EXPECT_EQ(p.getFloat("bug_x", 0), 1.5f);
}

TEST(SqlitePrefs, ValuesSurviveReopeningWithTheirKinds) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    {
        // The braces around this store close it before the path is opened a second time.
        Prefs p(std::make_shared<SqlitePrefsBackend>(path));
        p.setInt("HighDayScore1", 80);
        p.setFloat("bug_y", 10.25f);
        p.setString("myLevelName", "Night");
        p.setString("myLevelName", "Day");  // overwritten in place
    }
    Prefs p(std::make_shared<SqlitePrefsBackend>(path));
    EXPECT_EQ(p.getInt("HighDayScore1", 0), 80);
    EXPECT_EQ(p.getFloat("bug_y", 0), 10.25f);
    EXPECT_EQ(p.getString("myLevelName", ""), "Day");
    // The default comes back because the number was stored as a number; a store that kept
    // everything as text would return "80".
    EXPECT_EQ(p.getString("HighDayScore1", "kind"), "kind");
}

TEST(SqlitePrefs, KilledProcessLosesNoWriteThatReturned) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        Prefs p(std::make_shared<SqlitePrefsBackend>(path));
        // Runs until the parent kills the child, wherever in a write that happens to be.
        for (int32_t i = 0;; ++i) {
            p.setInt("k" + std::to_string(i % 50), i);
            // The number is sent only after setInt has returned, so each number the parent reads
            // names a write that must survive.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // The parent gives up its own writing end; otherwise its reads would wait forever after the
    // child's death instead of meeting the end of the pipe.
    close(fds[1]);
    int32_t last = -1, got;
    while (last < 400 && read(fds[0], &got, sizeof got) == sizeof got) last = got;
    kill(child, SIGKILL);
    while (read(fds[0], &got, sizeof got) == sizeof got) last = got;  // acknowledged before death
    close(fds[0]);
    waitpid(child, nullptr, 0);
    ASSERT_GE(last, 400);
    Prefs p(std::make_shared<SqlitePrefsBackend>(path));
    // The last 50 writes touch each of the 50 keys once. A value may be newer than the one
    // acknowledged: with last = 400, write 401 may have reached the store before the kill and
    // replaced 351 under k1, hence the comparison with at least.
    for (int32_t i = last - 49; i <= last; ++i)
        EXPECT_GE(p.getInt("k" + std::to_string(i % 50), -1), i) << "write " << i << " was lost";
}

TEST(SqlitePrefs, DamagedFileIsKeptAsideAndReplaced) {
    for (const char* garbage : {"this is not a database at all, just text\n", "SQLite format 3\0broken"}) {
        TempDir dir;
        std::string path = dir.file("prefs.sqlite");
        std::ofstream(path, std::ios::binary) << std::string(garbage) + std::string(4096, '\x7f');
        auto backend = std::make_shared<SqlitePrefsBackend>(path);
        Prefs p(backend);
        EXPECT_FALSE(backend->setAsidePath().empty());
        EXPECT_TRUE(fs::exists(backend->setAsidePath()));
        EXPECT_EQ(p.getString("paused", "false"), "false");
        p.setString("paused", "true");
        // This object shares the backend. Only when it too lets go does the reset below close the
        // store, so that it can be opened again.
        p = Prefs(std::make_shared<MemoryPrefsBackend>());
        backend.reset();
        EXPECT_EQ(Prefs(std::make_shared<SqlitePrefsBackend>(path)).getString("paused", ""), "true");
    }
}

TEST(SqlitePrefs, ForeignDatabaseIsKeptAsideAndReplaced) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A sound SQLite file with a table of the right name but other columns: not damaged, yet not a
    // store this backend can use.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(a, b)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    auto backend = std::make_shared<SqlitePrefsBackend>(path);
    EXPECT_FALSE(backend->setAsidePath().empty());
    // The temporary lets go of the backend at the end of the statement, so the reset closes the
    // store.
    Prefs(backend).setInt("x", 1);
    backend.reset();
    EXPECT_EQ(Prefs(std::make_shared<SqlitePrefsBackend>(path)).getInt("x", 0), 1);
}

TEST(SqlitePrefs, DamageTwiceInOneSecondKeepsBothCopiesWithTheirWal) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    std::vector<std::string> asides;
    // The rounds follow each other at once, so a name built from the time in seconds alone would
    // be the same for both, and the second copy would replace the first.
    for (const char* garbage : {"first damaged copy", "second damaged copy"}) {
        std::ofstream(path, std::ios::binary) << garbage << std::string(4096, '\x7f');
        // A database's WAL can hold its newest records, so it has to move along under the matching
        // name.
        std::ofstream(path + "-wal", std::ios::binary) << garbage << " wal";
        ::testing::internal::CaptureStderr();
        auto backend = std::make_shared<SqlitePrefsBackend>(path);
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(backend->keepsRecords());
        EXPECT_NE(said.find("kept it as " + backend->setAsidePath()), std::string::npos) << said;
        asides.push_back(backend->setAsidePath());
    }
    ASSERT_NE(asides[0], asides[1]);
    // Only the opening text is compared, 18 and 19 characters long; the filler follows it.
    EXPECT_EQ(contents(asides[0]).substr(0, 18), "first damaged copy");
    EXPECT_EQ(contents(asides[0] + "-wal"), "first damaged copy wal");
    EXPECT_EQ(contents(asides[1]).substr(0, 19), "second damaged copy");
    EXPECT_EQ(contents(asides[1] + "-wal"), "second damaged copy wal");
}

TEST(SqlitePrefs, FailuresThatAreNotDamageLeaveTheStoreAsItIsAndPlayOnMemory) {
    using Call = testing::FaultVfs::Call;
    for (auto [call, code] : {std::tuple{Call::Open, SQLITE_CANTOPEN}, {Call::Read, SQLITE_IOERR_READ},
                              {Call::Lock, SQLITE_BUSY}}) {
        TempDir dir;
        std::string path = dir.file("prefs.sqlite");
        leaveCrashedStore(path);
        auto before = dir.names();
        std::string db = contents(path), wal = contents(path + "-wal");
        // An empty WAL would mean the records are already in the main file, and the test would not
        // show that they are kept there.
        ASSERT_FALSE(wal.empty());
        {
            // Declared before the store, so it outlives the database opened through it.
            testing::FaultVfs vfs;
            vfs.failFrom(call, 0, code);
            ::testing::internal::CaptureStderr();
            auto backend = std::make_shared<SqlitePrefsBackend>(path);
            Prefs p(backend);
            p.setInt("HighDayScore1", 3);  // this run's values stay in memory
            EXPECT_EQ(p.getInt("HighDayScore1", 0), 3);
            backend.reset();
            std::string said = ::testing::internal::GetCapturedStderr();
            // Proves that the fault was really met; a store that opened normally would make the
            // other checks meaningless.
            EXPECT_GT(vfs.failures(), 0);
            EXPECT_EQ(linesOf(said), 1u) << said;
            EXPECT_NE(said.find("will not be kept"), std::string::npos) << said;
            EXPECT_EQ(said.find("kept it as"), std::string::npos) << said;
        }
        EXPECT_EQ(dir.names(), before) << int(call) << " " << code;
        EXPECT_EQ(contents(path), db);
        EXPECT_EQ(contents(path + "-wal"), wal);
        Prefs p(std::make_shared<SqlitePrefsBackend>(path));
        // With the fault gone the records come back from the WAL: 80, not the 3 that the failed
        // run held in memory.
        EXPECT_EQ(p.getInt("HighDayScore1", 0), 80);
        EXPECT_EQ(p.getString("myLevelName", ""), "Night");
    }
}

TEST(SqlitePrefs, AFullDiskAtTheFirstStartMakesNoBackup) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    testing::FaultVfs vfs;
    // Not one write succeeds, so the new store cannot even be set up. That is no sign of damage,
    // and nothing may be set aside.
    vfs.failFrom(testing::FaultVfs::Call::Write, 0, SQLITE_FULL);
    ::testing::internal::CaptureStderr();
    auto backend = std::make_shared<SqlitePrefsBackend>(path);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(backend->keepsRecords());
    EXPECT_TRUE(backend->setAsidePath().empty());
    EXPECT_NE(said.find("will not be kept"), std::string::npos) << said;
    for (const std::string& name : dir.names()) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

TEST(SqlitePrefs, ADirectoryInPlaceOfTheStoreIsNotDamage) {
    // In the first case the store's own path is a folder; in the second a plain file stands where
    // its folder should be.
    for (const char* where : {"prefs.sqlite", "file/prefs.sqlite"}) {
        TempDir dir;
        fs::create_directories(dir.path / "prefs.sqlite");
        std::ofstream(dir.path / "file") << "a file where a folder should be";
        ::testing::internal::CaptureStderr();
        auto backend = std::make_shared<SqlitePrefsBackend>(dir.file(where));
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(backend->keepsRecords()) << where;
        EXPECT_EQ(linesOf(said), 1u) << said;
        EXPECT_EQ(said.find("kept it as"), std::string::npos) << said;
        // Nothing was created, renamed or removed.
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"file", "prefs.sqlite"}));
        // Writing to a backend that keeps no records must still work.
        Prefs(backend).setInt("x", 1);
    }
}

// Rights the game lacks, as another user when the tests run as root (root's rights ignore
// every mode): the store is left exactly as it is and said so in one line.
TEST(SqlitePrefs, AStoreWithoutRightsToItIsLeftAsItIs) {
    struct Case {
        const char* what;
        bool damaged;
        mode_t file, folder;
        bool gameOwnsFile;
        const char* said;
    };
    // A folder of mode 0555 can be listed and entered but takes no new or changed names, so
    // neither a renamed copy nor a WAL can be made in it.
    for (const Case& c : {Case{"damaged, in a read-only folder", true, 0644, 0555, true, "could not be moved aside"},
                          {"read-only", false, 0444, 0755, true, "will not be kept"},
                          {"unreadable", false, 0000, 0755, true, "will not be kept"},
                          {"another user's", false, 0644, 0755, false, "will not be kept"},
                          {"in a read-only folder", false, 0644, 0555, true, "will not be kept"}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string path = dir.file("prefs.sqlite");
        if (c.damaged) std::ofstream(path, std::ios::binary) << "not a database" << std::string(4096, '\x7f');
        else Prefs(std::make_shared<SqlitePrefsBackend>(path)).setInt("HighDayScore1", 80);
        // Making the store may leave its lock file behind. It goes now, so that the folder holds
        // the store alone, as the check of names at the end expects.
        fs::remove(path + ".lock");
        // Read before the modes change, since a file of mode 0000 could not be read afterwards
        // without root's rights.
        std::string before = contents(path);
        bool root = ::geteuid() == 0;
        // The folder is the game's own, as the user's data folder is.
        if (root && ::chown(dir.path.c_str(), 65534, 65534) != 0) FAIL() << "chown";
        if (root && c.gameOwnsFile && ::chown(path.c_str(), 65534, 65534) != 0) FAIL() << "chown";
        ::chmod(path.c_str(), c.file);
        ::chmod(dir.path.c_str(), c.folder);
        // The log lies beside the folder, not in it: the folder may refuse new files, and its
        // names are checked.
        std::string log = dir.path.string() + ".log";
        pid_t child = fork();
        if (child == 0) {
            // The group goes first: once setuid has given up root, setgid would be refused.
            if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(3);
            if (!std::freopen(log.c_str(), "w", stderr)) _exit(4);
            auto backend = std::make_shared<SqlitePrefsBackend>(path);
            Prefs(backend).setInt("HighDayScore1", 3);
            bool keeps = backend->keepsRecords();
            // Closing comes before the flush so that anything said while closing is counted as
            // well.
            backend.reset();
            std::fflush(stderr);
            // Status 0 means that the backend knew it was keeping no records and 1 that it claimed
            // to keep them; 3 and 4 mean that the child could not be set up.
            _exit(keeps ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ::chmod(dir.path.c_str(), 0755);
        ::chmod(path.c_str(), 0644);
        // The rights are given back by now, so the store can be read again and the folder removed.
        std::string said = contents(log);
        fs::remove(log);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << said;
        EXPECT_EQ(linesOf(said), 1u) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find("kept it as"), std::string::npos) << said;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"prefs.sqlite"});
        EXPECT_EQ(contents(path), before);
    }
}

TEST(SqlitePrefs, AWriteThatFailsIsSaidOnceAndCountedAtTheEnd) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    testing::FaultVfs vfs;
    auto backend = std::make_shared<SqlitePrefsBackend>(path);
    Prefs p(backend);
    p.setInt("before", 1);
    // The fault starts only now, after the store has been set up and one value written.
    vfs.failFrom(testing::FaultVfs::Call::Write, 0, SQLITE_FULL);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 40; ++i) p.setInt("k" + std::to_string(i), i);
    std::string during = ::testing::internal::GetCapturedStderr();
    // Forty failures in a row give one line, not forty.
    EXPECT_EQ(linesOf(during), 1u) << during;
    EXPECT_EQ(p.getInt("k39", 0), 39);  // the run goes on from memory
    EXPECT_EQ(backend->failedWrites(), 40);
    ::testing::internal::CaptureStderr();
    backend.reset();
    // Replacing p drops the last share of the backend, so the closing message falls inside the
    // capture.
    p = Prefs(std::make_shared<MemoryPrefsBackend>());
    std::string atExit = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(atExit.find("40 preference writes could not be stored"), std::string::npos) << atExit;
}

TEST(SqlitePrefs, OneGameAtATimeOnAStore) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    auto first = std::make_shared<SqlitePrefsBackend>(path);
    // Another holder is refused even within the same process, and with an exception: this is not
    // one of the failures that fall back to memory.
    EXPECT_THROW(SqlitePrefsBackend{path}, StoreInUse);
    // The app itself: one line, status 1, and the first game's store untouched.
    Prefs(first).setInt("HighDayScore1", 80);
    std::string script = dir.file("wait.scenario");
    std::ofstream(script) << "wait 1\n";
    std::string log = dir.file("second.log");
    std::string command = std::string(POPDOME_HEADLESS) + " --script " + script + " --prefs " + path +
                          " >" + log + " 2>&1";
    // The result is a wait status, not the exit code itself, so it has to be taken apart with the
    // macros below.
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string said = contents(log);
    EXPECT_EQ(linesOf(said), 1u) << said;
    EXPECT_NE(said.find("another game is already playing"), std::string::npos) << said;
    first.reset();
    EXPECT_EQ(Prefs(std::make_shared<SqlitePrefsBackend>(path)).getInt("HighDayScore1", 0), 80);
    // The store in the line above closed with its temporaries, so the same command now gets it and
    // ends with 0.
    EXPECT_EQ(std::system((std::string(POPDOME_HEADLESS) + " --script " + script + " --prefs " + path +
                           " >" + log + " 2>&1").c_str()), 0);
}

}  // namespace
}  // namespace pd
