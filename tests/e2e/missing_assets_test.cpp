// The game's asset files are known: a missing one stops the start with one line naming it,
// rather than a game with no fly, a black window, or an error blamed on another file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/game.h"
#include "headless/driver.h"

namespace pd::testing {
namespace {

namespace fs = std::filesystem;

struct MissingAssetsTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("popdome-assets-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::copy(POPDOME_SOURCE_ASSETS, dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The one-line reason the game gives for not starting on the copied assets, or "".
    std::string whyNoStart() {
        try {
            DriverOptions o;
            o.assetsDir = dir.string();
            GameDriver game(o);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(MissingAssetsTest, EachRequiredFileIsNamedWhenMissing) {
    ASSERT_EQ(whyNoStart(), "");
    for (const std::string& file : game::requiredAssetFiles()) {
        fs::rename(dir / file, dir / (file + ".away"));
        std::string why = whyNoStart();
        fs::rename(dir / (file + ".away"), dir / file);
        EXPECT_NE(why.find((dir / file).string() + ":"), std::string::npos) << file << ": " << why;
        EXPECT_NE(why.find("is missing"), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
}

TEST_F(MissingAssetsTest, AnEmptySceneFolderNamesItsFirstFile) {
    for (auto& e : fs::directory_iterator(dir / "scene")) fs::remove(e.path());
    std::string why = whyNoStart();
    EXPECT_NE(why.find((dir / "scene/10_central.json").string()), std::string::npos) << why;
}

TEST_F(MissingAssetsTest, TheAppSaysWhichFileInOneLineAndFails) {
    fs::remove(dir / "resources/fly.json");
    fs::path log = dir / "said.log", script = dir / "wait.scenario";
    std::ofstream(script) << "wait 1\n";
    int status = std::system((std::string(POPDOME_HEADLESS) + " --prefs :memory: --assets " + dir.string() +
                              " --script " + script.string() + " >" + log.string() + " 2>&1").c_str());
    std::ifstream in(log);
    std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("resources/fly.json"), std::string::npos) << said;
}

}  // namespace
}  // namespace pd::testing
