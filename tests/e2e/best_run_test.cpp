// Best runs: a game that raises the level's best is kept beside the store; after a restart the
// high-score screen plays it in an engine of its own to the same end, and the player's store,
// scene and kept run are as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "bestrun/best_run.h"
#include "bestrun/zel_best_run_watch.h"
#include "headless/autopilot.h"
#include "headless/replay.h"
#include "state/keys.h"
#include "support/temp_dir.h"

namespace pd::testing {
namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct BestRunTest : ::testing::Test {
    TempDir dir;
    std::shared_ptr<FileBestRunStore> runs = std::make_shared<FileBestRunStore>(dir.path.string());
    std::unique_ptr<GameDriver> game;

    void SetUp() override {
        DriverOptions o;
        o.prefsPath = dir.file("prefs.sqlite");
        o.bestRuns = runs;
        o.record = true;
        o.seed = 8;
        game = std::make_unique<GameDriver>(o);
    }
    std::string status() { return game->prefs().getString(keys::game_status, ""); }
    // The autopilot plays one game from the begin screen, tapping for `tapSeconds` (0: a player
    // who never taps), and the timer then ends it; returns the wave reached.
    int playAGame(double tapSeconds = 40) {
        game->wait(1);
        game->press("btStart");
        game->wait(0.6);
        game->press("btPanel");
        Autopilot pilot(*game);
        for (int frame = 0; status() == states::onRun && frame < 60 * 600; ++frame) {
            if (frame < tapSeconds * 60 && pilot.wantsTap()) game->press("btPanel");
            game->frames(1);
        }
        EXPECT_EQ(status(), states::onGameOver);
        game->wait(0.5);
        return game->prefs().getInt(keys::bubbles_are_present, 0);
    }
    // Through the ad interlude back to the begin screen, closing an interstitial (its close
    // button is at the top right) when one covers it.
    void backToBegin() {
        game->wait(1.2);
        game->press("btPanel");
        game->wait(2);
        if (game->engine().ads().overlay(390, 844).interstitial) game->tap(366, 820);
        game->wait(2);
        ASSERT_EQ(status(), states::onBegin);
    }
    std::string store() { return bytesOf(dir.file("prefs.sqlite")) + bytesOf(dir.file("prefs.sqlite-wal")); }
};

TEST_F(BestRunTest, ANewBestIsWatchedAfterARestartToTheSameWaveWithTheStoreUntouched) {
    int wave = playAGame();
    ASSERT_GT(wave, 3);
    std::optional<std::string> kept = runs->load(values::Day);
    ASSERT_TRUE(kept);
    // A wave-28 game of the autopilot, which taps far more often than a person: about 11 kB.
    EXPECT_LT(kept->size(), 16000u);
    EXPECT_TRUE(playReplay(parseReplay(*kept, "kept")).same());

    game->restart();
    game->wait(1);
    game->press("btScore");
    game->wait(1.2);
    std::string before = store();
    std::string sceneBefore = bestrun::liveField(game->engine());
    game->press("btWatchBestRun");
    ZelBestRunWatch* watch = ZelBestRunWatch::of(game->engine());
    ASSERT_TRUE(watch && watch->watching());
    EXPECT_EQ(game->engine().standIn().engine, &watch->player()->engine());
    // It begins where the press that brought this game's help screen is next.
    EXPECT_EQ(watch->player()->engine().prefs().getString(keys::game_status, ""), states::onBegin);
    game->press("btWatchSpeed");
    game->press("btWatchSpeed");
    EXPECT_EQ(watch->speed(), 4);
    for (int second = 0; second < 600 && !watch->player()->finished(); ++second) game->wait(1);
    ASSERT_TRUE(watch->player()->finished());
    Prefs& watched = watch->player()->engine().prefs();
    EXPECT_EQ(watched.getInt(keys::bubbles_are_present, 0), wave);
    EXPECT_EQ(watched.getString(keys::game_status, ""), states::onGameOver);

    game->press("btWatchBack");
    game->wait(0.5);
    EXPECT_FALSE(watch->watching());
    EXPECT_EQ(game->engine().standIn().engine, nullptr);
    EXPECT_EQ(status(), states::onHighScores);
    EXPECT_EQ(store(), before);
    EXPECT_EQ(bestrun::liveField(game->engine()), sceneBefore);
    EXPECT_EQ(runs->load(values::Day), kept);
    // The watching is part of this run's own recording, which plays back alike where no run is
    // kept to watch: the controls open and close all the same.
    std::optional<Replay> sinceRestart = bestrun::recordingWithEnd(game->engine());
    ASSERT_TRUE(sinceRestart);
    ReplayCheck again = playReplay(*sinceRestart);
    EXPECT_TRUE(again.same()) << ::testing::PrintToString(again.differences);
}

TEST_F(BestRunTest, OnlyAGameThatRaisesTheBestIsKept) {
    // An earlier game reached wave 10 on Day, before runs were kept.
    game->setPref(keys::high(values::Day, keys::suffix::place(4)), 10);
    game->setPref(keys::high(values::Day, keys::suffix::placeDoneCount(4)), 1);
    game->setPref(keys::high(values::Day, keys::suffix::placeDoneCount(5)), 1);
    game->setPref(keys::high(values::Day, keys::suffix::Score), 10);
    game->restart();
    struct Game {
        double tapSeconds;
        bool kept;
    };
    // Under the best, over it, and under the new best after a shorter game.
    const Game games[] = {{0, false}, {40, true}, {5, false}};
    std::optional<std::string> kept;
    for (const Game& g : games) {
        int best = bestrun::levelBest(game->prefs(), values::Day);
        int wave = playAGame(g.tapSeconds);
        SCOPED_TRACE("wave " + std::to_string(wave) + " after a best of " + std::to_string(best));
        std::optional<std::string> now = runs->load(values::Day);
        EXPECT_EQ(now != kept, g.kept);
        kept = now;
        backToBegin();
    }
    EXPECT_TRUE(kept);
    EXPECT_FALSE(runs->load(values::Night));
}

// A kept run that this version cannot play is dropped with one line, and watching says so.
TEST_F(BestRunTest, ARunOfAnotherVersionOrDamagedIsDroppedWithOneLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"popdome-replay 1\nversion 0.1\nseed 1\nframes 60 0.016\n", "version 0.1"},
        {"popdome-replay 1\nfrobnicate\n", "unknown line"},
        {"a picture, not a replay", "not a replay"},
    };
    for (auto [text, why] : cases) {
        SCOPED_TRACE(text);
        runs->save(values::Day, text);
        game->restart();
        game->wait(1);
        game->press("btScore");
        game->wait(1.2);
        ::testing::internal::CaptureStderr();
        game->press("btWatchBestRun");
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(why), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
        EXPECT_FALSE(runs->load(values::Day));
        ZelBestRunWatch* watch = ZelBestRunWatch::of(game->engine());
        EXPECT_FALSE(watch->watching());
        EXPECT_EQ(game->find("txtWatchCaption")->get<TextLabel>()->text, "none yet");
        // Back leaves the high-score screen as it was.
        game->press("btWatchBack");
        EXPECT_EQ(status(), states::onHighScores);
    }
}

}  // namespace
}  // namespace pd::testing
