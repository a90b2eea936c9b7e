/*
 * Checks that openInDesktopBrowser hands a link over whole to xdg-open. The fixture puts a script
 * of that name first on PATH; the script writes what it got to a file, and seen() polls for it, so
 * the opener need not wait for the script.
 */
#include "house_ads/link_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace pd {
namespace {

namespace fs = std::filesystem;

// A stand-in xdg-open on PATH writes how many arguments it got and the first one.
struct LinkOpenerTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("popdome_link_opener_test_" + std::to_string(::getpid()));
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The script fills seen.tmp and then renames it, so seen() can't find the file half
        // written.
        std::ofstream(dir / "xdg-open") << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" << (dir / "seen.tmp").string()
                                        << "\"\nmv \"" << (dir / "seen.tmp").string() << "\" \"" << (dir / "seen").string()
                                        << "\"\n";
        chmod((dir / "xdg-open").c_str(), 0755);
        setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(dir);
    }
    std::string seen() {
        // Gives up after 500 waits of 10 ms, 5 seconds; the result is then an empty string.
        for (int i = 0; i < 500 && !fs::exists(dir / "seen"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir / "seen");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(LinkOpenerTest, TheLinkIsOneArgumentAndNoShellReadsIt) {
    // A shell reading this would split it at the semicolon and create the file.
    std::string url = "https://a.example/?q=1;touch " + (dir / "pwned").string() + " $(id)";
    ASSERT_TRUE(openInDesktopBrowser(url));
    EXPECT_EQ(seen(), "1\n" + url);
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

}  // namespace
}  // namespace pd
