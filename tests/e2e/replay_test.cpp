// Replays: a recorded session (frames, presses, keys, a pause, closing the app, a turn of the phone)
// plays back headless to the same records and the same bubble snapshot, through its text form.
#include <gtest/gtest.h>

#include <sstream>

#include "headless/replay.h"
#include "headless/scenario.h"
#include "state/keys.h"

namespace pd::testing {
namespace {

// A game with the autopilot at the controls, paused, closed, resumed on a turned phone and
// paused again, so that the end state holds records-to-be, counters and a bubble snapshot.
Replay recordSession() {
    ReplayRecorder recorder;
    {
        DriverOptions options;
        options.seed = 21;
        options.tape = &recorder;
        GameDriver game(options);
        std::ostringstream log;
        ScenarioRunner script(game, log);
        for (const char* line : {"wait 1", "press btStart", "wait 0.6", "press btPanel",
                                 "play-until bubbles_are_present 6", "wait 0.4", "press btPause", "restart",
                                 "screen 844 390", "wait 0.5", "press btResume", "key Space", "play-until bubbles_are_present 7",
                                 "set-pref int timeCount 5", "wait 2", "key Escape"})
            script.runLine(line);
    }
    EXPECT_TRUE(recorder.closed());
    return recorder.replay();
}

TEST(ReplayTest, ARecordedSessionPlaysBackToTheSameEndState) {
    Replay recorded = recordSession();
    ASSERT_TRUE(recorded.hasEnd);
    EXPECT_EQ(std::get<std::string>(recorded.endStore.at(keys::paused)), "true");
    EXPECT_EQ(std::get<int32_t>(recorded.endStore.at(keys::sostoyanie_bubbles_are_present)), 7);
    EXPECT_FALSE(std::get<std::string>(recorded.endStore.at(keys::sostoyanie_bubs_arr)).empty());
    EXPECT_FALSE(recorded.endField.empty());

    std::istringstream text(formatReplay(recorded));
    Replay read = parseReplay(text, "session.replay");
    EXPECT_EQ(formatReplay(read), formatReplay(recorded));
    ReplayCheck check = playReplay(read);
    EXPECT_TRUE(check.same()) << ::testing::PrintToString(check.differences);
    EXPECT_GT(check.presses, 10);
}

TEST(ReplayTest, APlaybackThatStraysIsCaught) {
    Replay recorded = recordSession();
    // One push of the fly fewer, in the middle of the game: the flight and the field differ.
    std::vector<size_t> presses;
    for (size_t i = 0; i < recorded.events.size(); ++i)
        if (recorded.events[i].kind == ReplayEvent::Kind::Press) presses.push_back(i);
    ASSERT_GT(presses.size(), 10u);
    recorded.events.erase(recorded.events.begin() + static_cast<long>(presses[presses.size() / 3]));
    EXPECT_FALSE(playReplay(recorded).same());
}

TEST(ReplayTest, AnyTextSurvivesAsAStoredValue) {
    Replay r;
    r.startStore = {{"a", std::string("two words \"quoted\" \\ back\nline\ttab\x01 хз")}, {"b", 0.1f}, {"c", -7}};
    ReplayEvent& set = r.events.emplace_back();
    set.kind = ReplayEvent::Kind::Pref;
    set.key = "d";
    set.value = std::string("");
    r.hasEnd = true;
    r.endField = "21.5 8 3#12#-4.25# _";
    std::istringstream text(formatReplay(r));
    Replay read = parseReplay(text, "t");
    EXPECT_EQ(read.startStore, r.startStore);
    EXPECT_EQ(read.endField, r.endField);
    ASSERT_EQ(read.events.size(), 1u);
    EXPECT_EQ(read.events[0].value, PrefValue(std::string("")));
}

// The version, where a watcher starts, and presses again on the same point (written bare).
TEST(ReplayTest, TheHeaderAndRepeatedPressesReadBackAsWritten) {
    Replay r;
    r.version = "1.2.3";
    r.addFrames(3, 0.02);
    for (auto [x, y] : {std::pair{10.5f, 20.f}, {10.5f, 20.f}, {11.f, 20.f}, {11.f, 20.f}}) {
        r.addPress(x, y);
        r.addFrames(2, 0.02);
    }
    r.watchFrom = 3;
    std::string text = formatReplay(r);
    EXPECT_NE(text.find("\npress\n"), std::string::npos) << text;
    Replay read = parseReplay(text, "t");
    EXPECT_EQ(read.version, "1.2.3");
    EXPECT_EQ(read.watchFrom, 3u);
    ASSERT_EQ(read.events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(read.events[i].kind, r.events[i].kind);
        EXPECT_EQ(read.events[i].x, r.events[i].x);
        EXPECT_EQ(read.events[i].y, r.events[i].y);
        EXPECT_EQ(read.events[i].count, r.events[i].count);
    }
    EXPECT_EQ(formatReplay(read), text);
}

TEST(ReplayTest, ABrokenReplayNamesItsLine) {
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"not a replay\n", "r:1:"},
        {"popdome-replay 1\nseed 1\nframes 60\n", "r:3:"},
        {"popdome-replay 1\nframes 2 0.1\npress 1\n", "r:3:"},
        {"popdome-replay 1\nframes 2 0.1\nseed 4\n", "r:3:"},
        {"popdome-replay 1\nframes 2 0.1\ninput jump\n", "r:3:"},
        {"popdome-replay 1\nstart-pref int k x\n", "r:2:"},
        {"popdome-replay 1\nstart-pref string k \"open\n", "r:2:"},
        {"popdome-replay 1\nend-field \"\"\nframes 2 0.1\n", "r:3:"},
        {"popdome-replay 1\npress\n", "r:2:"},
        {"popdome-replay 1\nwatch-from 5\nframes 2 0.1\n", "r: watch-from"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        try {
            parseReplay(in, "r");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace pd::testing
