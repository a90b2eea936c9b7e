// The start of the app: a fresh start or the resume of a paused game, the settled settings,
// the start button's Night lock, the first screen and the diagnostics.
#include "screens/zel_create_scene.h"
#include "screens_fixture.h"

namespace pd::testing {
namespace {

// Empty on purpose: it gives these tests their own suite name while they use the accessors of
// ScreensTest.
struct StartUpTest : ScreensTest {};

TEST_F(StartUpTest, AFirstStartOnAnEmptyStoreSettlesTheKeysAndShowsTheBeginScreen) {
    // str() falls back to "<absent>" and integer() to -999, so a key the start-up never wrote
    // fails these checks instead of passing on a default.
    EXPECT_EQ(str(keys::SoundOnOff), "On");
    EXPECT_EQ(str(keys::ClickedOnAds), "no");
    EXPECT_EQ(str(keys::myLevelName), "Day");
    EXPECT_EQ(status(), "onBegin");
    EXPECT_EQ(str(keys::first_run), "no");  // the title has played
    EXPECT_EQ(str(keys::sostoyanie_bubs_arr), "");
    EXPECT_EQ(integer(keys::count_bubble), 0);
    EXPECT_EQ(integer(keys::timeCount), 15);
    EXPECT_EQ(integer(keys::bubbles_are_present), 3);
    EXPECT_EQ(integer(keys::time_for_play), 15);
    EXPECT_FALSE(prefs().has(keys::paused));
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(game->engine().runInBackground());

    EXPECT_EQ(face("btStartCapture"), "Materials/btns/start");
    EXPECT_EQ(face("btSoundCapture"), "Materials/btns/sound");
    EXPECT_TRUE(shown("btCloseCapture"));
    EXPECT_EQ(triggers("onBegin"), std::vector<std::string>{"show"});
    EXPECT_EQ(triggers("txtAppName"), std::vector<std::string>{"show"});
    EXPECT_EQ(triggers("onBeginBub"), std::vector<std::string>{"show"});
    EXPECT_TRUE(shown("onBeginBub"));
    EXPECT_EQ(text("txtVersion"), "ver " + game->engine().version());
    EXPECT_EQ(text("txtAdsInfo"), "Directional Light.enabled = True");
    EXPECT_EQ(color("txtAdsInfo"), (Color{0, 0, 0, 1}));

    game->wait(0.5);
    EXPECT_TRUE(onStage("onBegin"));
    // A removed screen just has to be far away: kOffStage lies 2000 units along x from kOnStage,
    // so the limit of 1000 tells the two places apart without pinning the exact spot.
    for (const char* other : {"onHelp", "onRun", "onPause", "onGameOver", "onHighScores", "onAds", "onYouWin"})
        EXPECT_GT(distance(where(other), kOnStage), 1000) << other;
    // The title sound comes 1.7 s after the start.
    game->wait(1.1);
    // The waits so far add up to 1.6 s, and the next one makes it 1.8 s, so the two counts bracket
    // the sound's moment from both sides.
    EXPECT_EQ(plays("onBeginBub"), 0);
    game->wait(0.2);
    EXPECT_EQ(plays("onBeginBub"), 1);
    EXPECT_FLOAT_EQ(need("onBeginBub").get<SoundSource>()->volume, 0.7f);
}

TEST_F(StartUpTest, SettledSettingsKeepTheirValuesAndASoundTurnedOffStaysOff) {
    restartWith([](Prefs& p) {
        p.setString(keys::SoundOnOff, "Off");
        p.setString(keys::ClickedOnAds, "yes");
        p.setString(keys::myLevelName, "Night");
    });
    EXPECT_EQ(str(keys::SoundOnOff), "Off");
    EXPECT_EQ(str(keys::ClickedOnAds), "yes");
    EXPECT_EQ(str(keys::myLevelName), "Night");
    EXPECT_EQ(face("btSoundCapture"), "Materials/btns/mute");
    // Silent: the title still plays, its sound is not scheduled.
    EXPECT_EQ(triggers("txtAppName"), std::vector<std::string>{"show"});
    // Two seconds is past the 1.7 s at which the title sound plays when sound is on, so a count of
    // 0 here means it was not scheduled rather than not yet due.
    game->wait(2);
    EXPECT_EQ(plays("onBeginBub"), 0);
}

TEST_F(StartUpTest, AResumeWithMissingSnapshotKeysStartsFromTheDefaultsOnThePauseScreen) {
    // None of the four saved counters is written, so the 0, 15, 3 and 15 expected below are the
    // values a first start settles on. The bubble string must come through the start untouched.
    restartWith([](Prefs& p) {
        p.setString(keys::paused, "true");
        p.setString(keys::sostoyanie_bubs_arr, "kept");
    });
    EXPECT_EQ(integer(keys::count_bubble), 0);
    EXPECT_EQ(integer(keys::timeCount), 15);
    EXPECT_EQ(integer(keys::bubbles_are_present), 3);
    EXPECT_EQ(integer(keys::time_for_play), 15);
    EXPECT_EQ(status(), "onPause");
    EXPECT_EQ(str(keys::first_run), "no");
    EXPECT_EQ(str(keys::sostoyanie_bubs_arr), "kept");
    EXPECT_TRUE(onStage("onPause"));
    EXPECT_GT(distance(where("onBegin"), kOnStage), 1000);
    // A resume is no first run: no title.
    EXPECT_TRUE(triggers("txtAppName").empty());
}

TEST_F(StartUpTest, AResumeCopiesTheSavedCounters) {
    restartWith([](Prefs& p) {
        p.setString(keys::paused, "true");
        // The four numbers differ from each other and from the defaults 0, 15, 3 and 15, so a
        // counter copied to the wrong key or left at its default fails.
        p.setInt(keys::sostoyanie_count_bubble, 4);
        p.setInt(keys::sostoyanie_timeCount, 9);
        p.setInt(keys::sostoyanie_bubbles_are_present, 12);
        p.setInt(keys::sostoyanie_time_for_play, 17);
    });
    EXPECT_EQ(integer(keys::count_bubble), 4);
    EXPECT_EQ(integer(keys::timeCount), 9);
    EXPECT_EQ(integer(keys::bubbles_are_present), 12);
    EXPECT_EQ(integer(keys::time_for_play), 17);
    EXPECT_EQ(status(), "onPause");
}

// One row of the lock table: what the store holds before the start, and whether the start button
// must then be locked.
struct NightLockCase {
    const char* level;
    const char* clickedOnAds;
    int dayThirdPlaces, dayFirstPlaces;
    bool locked;
};

TEST_F(StartUpTest, TheStartButtonFollowsTheNightLock) {
    // Day is open whatever else is stored. Night opens on a Day first place, or on a Day third
    // place together with ClickedOnAds "yes": one third place with "no" stays locked, the same
    // with "yes" opens.
    const NightLockCase cases[] = {
        {"Day", "no", 0, 0, false},   {"Night", "no", 0, 0, true},  {"Night", "yes", 0, 0, true},
        {"Night", "yes", 1, 0, false}, {"Night", "no", 1, 0, true}, {"Night", "no", 0, 1, false},
        {"Night", "yes", 0, 1, false},
    };
    for (const NightLockCase& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " clicked " + c.clickedOnAds + " third " +
                     std::to_string(c.dayThirdPlaces) + " first " + std::to_string(c.dayFirstPlaces));
        // The rows share one store, so each writes all four keys; a row that left one out would
        // inherit it from the row before.
        restartWith([&](Prefs& p) {
            p.setString(keys::myLevelName, c.level);
            p.setString(keys::ClickedOnAds, c.clickedOnAds);
            p.setInt(keys::high("Day", keys::suffix::placeDoneCount(3)), c.dayThirdPlaces);
            p.setInt(keys::high("Day", keys::suffix::placeDoneCount(1)), c.dayFirstPlaces);
        });
        // btStart is among the buttons a screen change makes inert, so without this wait an
        // unlocked button could still read as disabled.
        settle();
        EXPECT_EQ(face("btStartCapture"), c.locked ? "Materials/btns/start_disabled" : "Materials/btns/start");
        EXPECT_EQ(live("btStart"), !c.locked);
        EXPECT_EQ(need("btStart").get<SoundSource>()->enabled(), !c.locked);
        // The press checks the lock by its effect as well as by its look: a locked button must
        // leave the app on the begin screen.
        game->press("btStart");
        EXPECT_EQ(status(), c.locked ? "onBegin" : "onHelp");
    }
}

TEST_F(StartUpTest, TheNightLevelDarkensTheInfoLabelAndPutsTheSunOut) {
    restartWith([](Prefs& p) { p.setString(keys::myLevelName, "Night"); });
    EXPECT_EQ(text("txtAdsInfo"), "Directional Light.enabled = False");
    EXPECT_EQ(color("txtAdsInfo"), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(need("Directional Light").get<Light>()->enabled());
}

TEST_F(StartUpTest, TheWebBuildHidesTheCloseFace) {
    // The web build is a driver option and not a stored setting, so the app is booted with it
    // instead of going through restartWith().
    DriverOptions web;
    web.webBuild = true;
    boot(web);
    EXPECT_FALSE(shown("btCloseCapture"));
    settle();
    game->press("btClose");  // still a button, but a page cannot close itself
    EXPECT_FALSE(game->engine().quitRequested());
}

TEST_F(StartUpTest, TemplatesStayResourcesAndTheStartUpWakesNoBubbleOrFly) {
    // The sum counts names containing either text, inactive objects included, so even a sleeping
    // template placed in the scene would show up here.
    int live = 0;
    for (GameObject* o : game->engine().scene().all(true))
        live += o->name().find("Bubble") != std::string::npos || o->name().find("ZelFlyBase") != std::string::npos;
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(need("txt+1").activeSelf());
}

TEST_F(StartUpTest, ThePhysicsStepMirrorsTheSceneCounterOnlyWhenItChanges) {
    auto& builder = *need("SceneBuilder").get<ZelCreateScene>();
    // The scene's counter starts at 0 while the store already holds 3. A step that copied it
    // unconditionally would overwrite the 3, which is what the check after three steps rules out.
    EXPECT_EQ(builder.bubbles_are_present, 0);
    game->steps(3);
    EXPECT_EQ(integer(keys::bubbles_are_present), 3);  // the fresh start's value stays
    builder.bubbles_are_present = 7;
    game->steps(1);
    EXPECT_EQ(integer(keys::bubbles_are_present), 7);
    // The old value catches up in the same step, so the following step finds no difference and
    // leaves the store alone.
    EXPECT_EQ(builder.bubbles_are_present_old, 7);
}

}  // namespace
}  // namespace pd::testing
