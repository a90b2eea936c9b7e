#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs.h"

namespace pd {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("popdome-prefs-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
};

TEST(Prefs, ReadsTheDefaultWhenAbsentOrOfAnotherKind) {
    Prefs p(std::make_shared<MemoryPrefsBackend>());
    EXPECT_EQ(p.getString("paused", "false"), "false");
    p.setString("count_bubble", "7");
    p.setInt("timeCount", 12);
    p.setFloat("bug_x", 1.5f);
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
        for (int32_t i = 0;; ++i) {
            p.setInt("k" + std::to_string(i % 50), i);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    close(fds[1]);
    int32_t last = -1, got;
    while (last < 400 && read(fds[0], &got, sizeof got) == sizeof got) last = got;
    kill(child, SIGKILL);
    while (read(fds[0], &got, sizeof got) == sizeof got) last = got;  // acknowledged before death
    close(fds[0]);
    waitpid(child, nullptr, 0);
    ASSERT_GE(last, 400);
    Prefs p(std::make_shared<SqlitePrefsBackend>(path));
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
        EXPECT_EQ(Prefs(std::make_shared<SqlitePrefsBackend>(path)).getString("paused", ""), "true");
    }
}

TEST(SqlitePrefs, ForeignDatabaseIsKeptAsideAndReplaced) {
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(a, b)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    auto backend = std::make_shared<SqlitePrefsBackend>(path);
    EXPECT_FALSE(backend->setAsidePath().empty());
    Prefs p(backend);
    p.setInt("x", 1);
    EXPECT_EQ(Prefs(std::make_shared<SqlitePrefsBackend>(path)).getInt("x", 0), 1);
}

}  // namespace
}  // namespace pd
