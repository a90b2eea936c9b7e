// The pause snapshot of the field and the rebuild of a paused game after a restart, damaged
// snapshots included.
#include <cmath>

#include "bubble_field_fixture.h"
#include "bubbles/bubble_snapshot.h"
#include "screens/zel_hit_helper.h"

namespace pd::testing {
namespace {

struct PauseRestore : BubbleFieldTest {
    std::vector<Vec3> positions(const std::vector<GameObject*>& objects) {
        std::vector<Vec3> r;
        for (GameObject* o : objects) r.push_back(o->transform().position());
        return r;
    }
    // The press writes the snapshot and the restart reads it back. A test that wants to damage the
    // store has to do these steps itself, with the damage between them.
    void pauseAndRestart() {
        game->press("btPause");
        game->restart();
        game->wait(1);
    }
    // The default "?" keeps a snapshot that was never written apart from one that is stored as
    // empty text.
    std::string snapshot() { return prefs().getString(keys::sostoyanie_bubs_arr, "?"); }
    // Keeps the first `count` records of the stored snapshot and drops the rest.
    void keepRecords(size_t count) {
        std::string s = snapshot();
        size_t at = 0;
        // Each turn moves `at` just past the next separator. In "a _b _c _" with a count of 2 it
        // goes 0, 3, 6, and the text kept is "a _b _". The count must not exceed the number of
        // separators, because npos + 1 wraps round to 0.
        for (size_t i = 0; i < count; ++i) at = s.find('_', at) + 1;
        prefs().setString(keys::sostoyanie_bubs_arr, s.substr(0, at));
    }
    // `left` is the wave size less the popped bubbles. Time must still stand still, because a
    // restored game waits for the resume, and the template's helper object must not remain in the
    // scene.
    void expectRestored(int left, const std::string& templ = "Bubble") {
        EXPECT_EQ(game->engine().timeScale(), 0.f);
        EXPECT_EQ(bubbles().size(), static_cast<size_t>(left));
        EXPECT_EQ(find(templ + "_temp_bubble(Bubs)"), nullptr);
        EXPECT_TRUE(need("btPanel").get<ZelHitHelper>()->myCountDown.running());
    }
    void expectInField(GameObject& o) {
        Vec3 d = o.transform().position() - centre();
        EXPECT_NEAR(d.y, 0, kTolerance) << o.name();
        EXPECT_LE(std::hypot(d.x, d.z), 30 + kTolerance) << o.name();
    }
};

TEST_F(PauseRestore, TheSnapshotOfAKnownField) {
    startGame();
    // Time is stopped first, so the bubbles are still at the places and scales given below when
    // the pause reads them.
    game->engine().setTimeScale(0);
    struct Placed {
        const char* name;
        Vec3 at;
        // The places give whole distances from x 480, z 668: offsets (3, -4) give 5, (0, 10) give
        // 10 and (-12, 5) give 13. These are the first numbers of the records.
        float scale;
    } field[] = {{"Bubble_0_1(Bubs)", {483, 0, 664}, 8},
                 {"Bubble_0_2(Bubs)", {480, 0, 678}, 6.5f},
                 {"Bubble_0_3(Bubs)", {468, 0, 673}, 10.25f}};
    for (const Placed& p : field) {
        need(p.name).transform().setPosition(p.at);
        // Only y differs from 1, so the expected text also shows that the stored scale is the y
        // scale.
        need(p.name).transform().setLocalScale({1, p.scale, 1});
    }
    prefs().setInt(keys::timeCount, 11);
    prefs().setInt(keys::count_bubble, 0);
    game->press("btPause");
    EXPECT_EQ(snapshot(), "13 10.25 468#0#673# _10 6.5 480#0#678# _5 8 483#0#664# _");
    EXPECT_EQ(prefs().getString(keys::sostoyanie_figure_bubbles, ""), "no");
    EXPECT_EQ(prefs().getString(keys::sostoyanie_CurrentBubbleType, ""), "Bubble");
    EXPECT_EQ(prefs().getInt(keys::sostoyanie_timeCount, -1), 11);
    EXPECT_EQ(prefs().getInt(keys::sostoyanie_time_for_play, -1), 15);
    EXPECT_EQ(prefs().getInt(keys::sostoyanie_bubbles_are_present, -1), 3);
    EXPECT_EQ(prefs().getInt(keys::sostoyanie_count_bubble, -1), 0);
    Vec3 capsule = need("Capsule").transform().position();
    EXPECT_EQ(prefs().getFloat(keys::bug_x, -1), capsule.x);
    EXPECT_EQ(prefs().getFloat(keys::bug_y, -1), capsule.y);
    EXPECT_EQ(prefs().getFloat(keys::bug_z, -1), capsule.z);
    EXPECT_EQ(prefs().getString(keys::paused, ""), "true");
}

TEST_F(PauseRestore, ABubblePoppedInThePausesFrameStaysPopped) {
    startGame();
    Vec3 pause = game->screenPointOf(need("btPause"));
    // Held as an ObjectRef because the object is gone after the step; the reference can then
    // report it missing, where a plain pointer would dangle.
    ObjectRef popped = &need("Bubble_0_1(Bubs)");
    popped->transform().setPosition(need("buratos").transform().position());
    // The press is queued, not carried out at once, so that the single step below handles both the
    // touch with the fly and the pause.
    game->engine().queuePress(pause.x, pause.y);
    game->steps(1);
    EXPECT_TRUE(popped.missing());
    ASSERT_EQ(prefs().getString(keys::paused, ""), "true");
    // Two records and the empty tail make three; a record for the popped bubble would make four.
    EXPECT_EQ(pd::snapshot::parseSnapshot(snapshot()).size(), 3u);
    game->restart();
    game->wait(1);
    expectRestored(2);
}

TEST_F(PauseRestore, AScatterWaveWithTwoPoppedComesBackFloating) {
    startGame();
    reachWave(5);
    game->wait(0.4);
    pop(*wave(5)[0]);
    // wave(5) is asked again after the first pop, so index 0 is now another bubble.
    pop(*wave(5)[0]);
    game->engine().setTimeScale(0);
    // With time stopped, the frame settles the scene before the positions are read. They then
    // equal what the pause stores and can be compared exactly.
    game->frames(1);
    auto saved = positions(wave(5));
    pauseAndRestart();
    EXPECT_EQ(prefs().getInt(keys::count_bubble, -1), 2);
    EXPECT_EQ(prefs().getInt(keys::bubbles_are_present, -1), 5);
    expectRestored(3);
    auto back = wave(5);
    ASSERT_EQ(back.size(), 3u);
    for (int i = 1; i <= 3; ++i) {
        GameObject& b = *back[i - 1];
        // The survivors are numbered again from 1, although the two popped bubbles were the first
        // of the wave.
        EXPECT_EQ(b.name(), "Bubble_5_" + std::to_string(i) + "(Bubs)");
        // Records are in front of the earlier ones: bubble i gets the i-th from the end.
        EXPECT_EQ(b.transform().position(), saved[3 - i]);
        float s = b.transform().localScale().x;
        // A floating bubble takes only its place from the record; its scale has to lie between 8
        // and 12 whatever was saved.
        EXPECT_GE(s, 8.f);
        EXPECT_LE(s, 12.f);
        EXPECT_NE(targetOf("Bubble_5_" + std::to_string(i)), nullptr);
    }
    // Still paused: nothing moves until the resume.
    game->wait(1);
    EXPECT_EQ(back[0]->transform().position(), saved[2]);
    game->press("btResume");
    EXPECT_EQ(prefs().getString(keys::paused, ""), "false");
}

TEST_F(PauseRestore, APatternWaveComesBackFixedWithItsScales) {
    startGame();
    reachWave(36);
    game->wait(0.4);
    // Popping index 0 of a fresh list six times removes six different bubbles: 36 - 6 = 30.
    for (int i = 0; i < 6; ++i) pop(*wave(36)[0]);
    game->engine().setTimeScale(0);
    game->frames(1);
    auto saved = positions(wave(36));
    ASSERT_EQ(saved.size(), 30u);
    pauseAndRestart();
    EXPECT_EQ(prefs().getString(keys::sostoyanie_figure_bubbles, ""), "yes");
    expectRestored(30);
    auto back = wave(36);
    ASSERT_EQ(back.size(), 30u);
    for (int i = 1; i <= 30; ++i) {
        GameObject& b = *back[i - 1];
        EXPECT_EQ(b.name(), "Bubble_36_" + std::to_string(i) + "_fixed(Bubs)");
        EXPECT_EQ(b.transform().position(), saved[30 - i]);
        // An exact comparison holds because 30 bubbles are left, far above the 14 at which fixed
        // bubbles begin to grow.
        EXPECT_EQ(b.transform().localScale(), (Vec3{6.5f, 6.5f, 6.5f}));
        EXPECT_EQ(targetOf("Bubble_36_" + std::to_string(i) + "_fixed"), nullptr);
    }
    // A second pause of the restored wave records it as a scatter wave.
    game->press("btResume");
    game->steps(2);
    game->press("btPause");
    EXPECT_EQ(prefs().getString(keys::sostoyanie_figure_bubbles, ""), "no");
}

// One way of damaging the store. The damage runs after the pause has written the snapshot and
// before the restart reads it.
struct TwelveCase {
    const char* what;
    // Damages the stored snapshot of a full wave of twelve; returns which bubbles keep their record.
    std::function<std::vector<bool>(PauseRestore&)> damage;
};

TEST_F(PauseRestore, AWaveOfTwelveComesBackWhateverTheSnapshotHolds) {
    const TwelveCase cases[] = {
        {"intact", [](PauseRestore&) { return std::vector<bool>(12, true); }},
        {"five records", [](PauseRestore& t) {
             // The first five records go to bubbles 1 to 5, so numbers 6 to 12 find none and are
             // made afresh.
             t.keepRecords(5);
             std::vector<bool> kept(12, false);
             for (int i = 0; i < 5; ++i) kept[i] = true;
             return kept;
         }},
        {"empty and damaged records", [](PauseRestore& t) {
             std::string s = t.snapshot();
             // Each value is the index just after a separator, where the second, third and fourth
             // records begin.
             size_t second = s.find('_') + 1, third = s.find('_', second) + 1, fourth = s.find('_', third) + 1;
             // Records two and three are replaced by an empty item and by one whose scale is "x".
             // The number of items stays the same, so the fourth and later records still reach
             // their own bubbles.
             s = s.substr(0, second) + "_" + "1 x 2#3#4# _" + s.substr(fourth);
             t.prefs().setString(keys::sostoyanie_bubs_arr, s);
             std::vector<bool> kept(12, true);
             // Index k stands for bubble k + 1, so these are bubbles 2 and 3.
             kept[1] = kept[2] = false;
             return kept;
         }},
        {"empty snapshot", [](PauseRestore& t) {
             t.prefs().setString(keys::sostoyanie_bubs_arr, "");
             return std::vector<bool>(12, false);
         }},
    };
    for (const TwelveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest calls SetUp once for the test, not for each turn of the loop, so it is called here
        // to set each case up anew.
        SetUp();
        startGame();
        reachWave(12);
        game->engine().setTimeScale(0);
        game->frames(1);
        auto saved = positions(wave(12));
        std::vector<float> savedScales;
        // The y scale is read because that is the one the snapshot stores.
        for (GameObject* b : wave(12)) savedScales.push_back(b->transform().localScale().y);
        game->press("btPause");
        std::vector<bool> kept = c.damage(*this);
        game->restart();
        game->wait(1);
        expectRestored(12);
        auto back = wave(12);
        ASSERT_EQ(back.size(), 12u);
        for (int i = 1; i <= 12; ++i) {
            GameObject& b = *back[i - 1];
            std::string base = "Bubble_12_" + std::to_string(i) + (i > 9 ? "_fixed" : "");
            EXPECT_EQ(b.name(), base + "(Bubs)");
            EXPECT_EQ(targetOf(base) != nullptr, i <= 9) << base;
            float s = b.transform().localScale().x;
            if (kept[i - 1]) {
                // Records run from the last bubble to the first, so bubble 1 takes the place of
                // number 12, saved[11]. The text form of a float reads back unchanged, so the
                // places can be compared exactly.
                EXPECT_EQ(b.transform().position(), saved[12 - i]) << base;
            } else {
                // A fresh bubble in the field, never at the world origin.
                expectInField(b);
            }
            // Floating bubbles stay within 8 to 12 with or without a record.
            if (i <= 9) {
                EXPECT_TRUE(s >= 8 && s <= 12) << base;
            } else if (kept[i - 1]) {
                // Fixed bubbles take the recorded scale, even one from a floating bubble: number
                // 10 gets savedScales[2], which was number 3's.
                EXPECT_EQ(s, savedScales[12 - i]) << base;
            } else {
                // Without a record a fixed bubble gets a scale from 5 to 14, the range of a newly
                // spawned one.
                EXPECT_TRUE(s >= 5 && s <= 14) << base;
            }
        }
    }
}

TEST_F(PauseRestore, AStoredTemplateNameThatNamesNoTemplateRestoresTheLevelsBubbles) {
    startGame();
    reachWave(7);
    game->engine().setTimeScale(0);
    game->frames(1);
    game->press("btPause");
    // A damaged store: no template of that name, and a level that does not set one.
    prefs().setString(keys::sostoyanie_CurrentBubbleType, "Booble");
    // Both names are changed after the pause, which would otherwise store a good template name
    // over the damaged one.
    prefs().setString(keys::myLevelName, "Dusk");
    game->restart();
    game->wait(1);
    expectRestored(7);
    // wave(7) looks for the names of the Bubble template, so seven hits show which template was
    // used in place of the unknown one.
    EXPECT_EQ(wave(7).size(), 7u);
}

}  // namespace
}  // namespace pd::testing
