// Presses on the buttons and the play panel, dispatched by the button's own name.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "bubbles/zel_level_setting.h"
#include "screens_fixture.h"

namespace pd::testing {
namespace {

// Tests here press a button by name, then read the status, the stored preferences, the faces and
// the scene objects. The helpers reach the level setting on the main camera, count objects by part
// of their name and bring a game to its pause screen.
struct PressDispatchTest : ScreensTest {
    ZelLevelSetting& levelSetting() { return *game->engine().mainCamera()->get<ZelLevelSetting>(); }
    int named(const std::string& part) {
        int n = 0;
        // A name counts if it contains `part` anywhere. Inactive objects are not counted: the test
        // of btBack expects 0 while its inactive "Bubble asleep" still exists.
        for (GameObject* o : game->engine().scene().all()) n += o->name().find(part) != std::string::npos;
        return n;
    }
    void pause() {
        toRun();
        game->press("btPause");
    }
};

TEST_F(PressDispatchTest, PauseStopsTheClockAndSavesTheGame) {
    pause();
    EXPECT_EQ(status(), "onPause");
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(str(keys::paused), "true");
    // A game starts with three bubbles, and the pause copies that number into the saved state.
    EXPECT_EQ(integer(keys::sostoyanie_bubbles_are_present), 3);
    EXPECT_EQ(face("btPause"), "Materials/btns/pause");  // it has no pressed face
}

TEST_F(PressDispatchTest, ResumeRestartsTheClockAndPutsThePlusOneAway) {
    pause();
    // The label is switched on by hand, so finding it inactive afterwards shows that the resume
    // put it away.
    need("txt+1").setActive(true);
    game->press("btResume");
    EXPECT_EQ(face("btResume"), "Materials/btns/resume_down");
    EXPECT_EQ(status(), "onRun");
    EXPECT_FALSE(need("txt+1").activeSelf());
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(str(keys::paused), "false");
}

TEST_F(PressDispatchTest, BackLeavesThePausedGameAndClearsTheField) {
    pause();
    // Without bubbles and a fly in the field here, the zero counts at the end would prove nothing.
    ASSERT_GT(named("Bubble"), 0);
    ASSERT_EQ(named("ZelFlyBase"), 1);
    GameObject& asleep = game->engine().scene().create("Bubble asleep");
    asleep.setActive(false);
    game->press("btBack");
    EXPECT_EQ(face("btBack"), "Materials/btns/back_down");
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(status(), "onBegin");
    EXPECT_EQ(str(keys::paused), "false");
    // The counts wait one frame, which leaves time for a removal that is put off to the end of the
    // frame.
    game->frames(1);
    EXPECT_EQ(named("Bubble"), 0);
    EXPECT_EQ(named("ZelFlyBase"), 0);
    EXPECT_EQ(game->findAny("Bubble asleep"), &asleep);  // inactive objects are left alone
}

TEST_F(PressDispatchTest, ANewGameStopsTheCountdownThatAnAbandonedGameLeftRunning) {
    pause();
    game->press("btBack");
    toHelp();
    game->press("btPanel");
    ASSERT_EQ(integer(keys::timeCount), 15);
    // One second must take exactly one off, 15 to 14. A countdown surviving from the first game
    // would lower the same stored number too, and it could read 13.
    game->wait(1.02);
    EXPECT_EQ(integer(keys::timeCount), 14);
    EXPECT_EQ(text("txtTime"), "0:14");
}

TEST_F(PressDispatchTest, CloseQuitsTheDesktopApp) {
    settle();
    game->press("btClose");
    EXPECT_EQ(face("btCloseCapture"), "Materials/btns/close_down");
    EXPECT_TRUE(game->engine().quitRequested());
}

TEST_F(PressDispatchTest, TheAdButtonShowsTheInterstitialOnceOneHasLoaded) {
    settle();
    game->press("cubeAds");
    EXPECT_EQ(text("txtAdsInfo"), "interstitial is null");
    // Going through a start and back is what loads an ad: the first press on cubeAds found none,
    // the second one shows it.
    pause();  // the start asked for fresh ads
    game->press("btBack");
    settle();
    game->press("cubeAds");
    EXPECT_NE(ads->shownInterstitial(), nullptr);
    EXPECT_EQ(status(), "onBegin");
}

TEST_F(PressDispatchTest, StartResetsTheScoreAndAsksForFreshAds) {
    // Both values differ from what a start writes, 0 and 15, so the checks cannot pass on
    // leftovers.
    prefs().setInt(keys::whole_bubbles, 7);
    prefs().setInt(keys::time_for_play, 19);
    toHelp();
    EXPECT_EQ(status(), "onHelp");
    EXPECT_EQ(integer(keys::whole_bubbles), 0);
    EXPECT_EQ(integer(keys::time_for_play), 15);
    EXPECT_EQ(text("txtScore"), "0");
    for (const char* part : {"fly_body_OnHelp", "wing_rotate_right_OnHelp", "wing_rotate_left_OnHelp"})
        EXPECT_TRUE(shown(part)) << part;
    // A start leaves one live ad for each value of the flag, which makes the pair.
    EXPECT_EQ(ads->live(true), 1);
    EXPECT_EQ(ads->live(false), 1);
    // The next start drops the old pair first.
    game->press("btPanel");
    settle();
    game->press("btPause");
    game->press("btBack");
    toHelp();
    EXPECT_EQ(ads->live(true), 1);
    EXPECT_EQ(ads->live(false), 1);
    // Two starts with a pair each create four ads, while only the second pair is still live.
    EXPECT_EQ(ads->created.size(), 4u);
}

TEST_F(PressDispatchTest, TheStartPressShowsThePressedStartFace) {
    // The start button is inert for a short time after the app starts, so the press has to wait.
    settle();
    game->press("btStart");
    EXPECT_EQ(face("btStartCapture"), "Materials/btns/start_down");
}

TEST_F(PressDispatchTest, TheGameStartResetsTheCountersAndBuildsTheField) {
    toHelp();
    // These stale counts must give way to 0 popped and 3 present when the panel touch starts the
    // game.
    prefs().setInt(keys::count_bubble, 9);
    prefs().setInt(keys::bubbles_are_present, 17);
    game->press("btPanel");
    EXPECT_EQ(status(), "onRun");
    EXPECT_EQ(integer(keys::timeCount), 15);
    EXPECT_EQ(integer(keys::bubbles_are_present), 3);
    EXPECT_EQ(integer(keys::count_bubble), 0);
    EXPECT_EQ(text("txtBalls"), "3");
    for (const char* part : {"fly_body_OnHelp", "wing_rotate_right_OnHelp", "wing_rotate_left_OnHelp"})
        EXPECT_FALSE(shown(part)) << part;
    EXPECT_EQ(named("ZelFlyBase"), 1);
    // The stored number, the label and the objects in the scene must agree on three bubbles.
    EXPECT_EQ(named("(Bubs)"), 3);
    EXPECT_TRUE(hit("btPanel").zaschelka_inpulse_capsule);  // the same touch asks for a push
    EXPECT_TRUE(hit("btPanel").myCountDown.running());
}

TEST_F(PressDispatchTest, SoundTogglesAndClicksOnlyWhenTurnedOn) {
    game->press("btSound");
    EXPECT_EQ(str(keys::SoundOnOff), "Off");
    EXPECT_EQ(face("btSoundCapture"), "Materials/btns/mute_down");
    EXPECT_EQ(plays("btSound"), 0);
    // The click follows the state after the toggle. This press ends at On and is heard, so the
    // play count is 1, where a click on both presses would give 2.
    game->press("btSound");
    EXPECT_EQ(str(keys::SoundOnOff), "On");
    EXPECT_EQ(face("btSoundCapture"), "Materials/btns/sound_down");
    EXPECT_EQ(plays("btSound"), 1);
    EXPECT_FLOAT_EQ(need("btSound").get<SoundSource>()->volume, 0.7f);
}

TEST_F(PressDispatchTest, LevelSwitchesTheLevelAndLocksTheStartButtonAtOnce) {
    settle();
    game->press("btLevel");
    EXPECT_EQ(str(keys::myLevelName), "Night");
    EXPECT_EQ(str(keys::CurrentBubbleType), "Bubble_Night");
    EXPECT_EQ(face("btLevelCapture"), "Materials/btns/level_down");
    EXPECT_EQ(plays("btLevel"), 1);
    // There is no wait after the press: the lock must show at once and not only with the repaint
    // 0.3 s later.
    EXPECT_EQ(face("btStartCapture"), "Materials/btns/start_disabled");
    EXPECT_FALSE(live("btStart"));
    settle();
    game->press("btLevel");
    EXPECT_EQ(str(keys::myLevelName), "Day");
    EXPECT_EQ(str(keys::CurrentBubbleType), "Bubble");
    EXPECT_EQ(face("btStartCapture"), "Materials/btns/start");
    EXPECT_TRUE(live("btStart"));
}

TEST_F(PressDispatchTest, TheHighScoreTableOfAnEmptyStoreShowsTheTargetsDimmed) {
    settle();
    game->press("btScore");
    EXPECT_EQ(face("btScoreCapture"), "Materials/btns/score_down");
    EXPECT_EQ(status(), "onHighScores");
    EXPECT_EQ(plays("btScore"), 1);
    const char* targets[] = {"75", "50", "25", "0", ":)"};
    for (int i = 1; i <= 5; ++i) {
        std::string label = "txtHighScore" + std::to_string(i);
        EXPECT_EQ(text(label), targets[i - 1]) << label;
        // An alpha of 76/255, about 0.3, marks a place that has not been reached yet.
        EXPECT_EQ(color(label), (Color{1, 1, 1, 76.0f / 255.0f})) << label;
    }
}

TEST_F(PressDispatchTest, TheHighScoreTableShowsThePlacesReachedOnTheCurrentLevel) {
    restartWith([](Prefs& p) {
        auto set = [&](const std::string& suffix, int v) { p.setInt(keys::high("Day", suffix), v); };
        set(keys::suffix::place(1), 80);
        set(keys::suffix::placeDoneCount(1), 1);
        set(keys::suffix::place(2), 60);  // a record without a count still reads as not reached
        set(keys::suffix::place(3), 30);
        set(keys::suffix::placeDoneCount(3), 2);
        set(keys::suffix::place(4), 12);
        set(keys::suffix::placeDoneCount(4), 1);
        set(keys::suffix::placeDoneCount(5), 1);
        // A record of the other level must not leak into the table: on Day the first place still
        // reads 80, not 99.
        p.setInt(keys::high("Night", keys::suffix::place(1)), 99);
    });
    settle();
    game->press("btScore");
    const Color full{1, 1, 1, 1}, dim{1, 1, 1, 76.0f / 255.0f};
    // Place 1 shows its record 80 because its count is 1. Place 2 has the record 60 but no count,
    // so it falls back to the target 50, dimmed. Place 5 keeps its ":)" and is only brightened by
    // its count.
    const std::pair<const char*, Color> expected[] = {{"80", full}, {"50", dim}, {"30", full}, {"12", full}, {":)", full}};
    for (int i = 1; i <= 5; ++i) {
        std::string label = "txtHighScore" + std::to_string(i);
        EXPECT_EQ(text(label), expected[i - 1].first) << label;
        EXPECT_EQ(color(label), expected[i - 1].second) << label;
    }
}

TEST_F(PressDispatchTest, ClosingTheOwnAdScreenGoesToTheWinScreenOnlyTheFirstTimeAfterANightWin) {
    struct Case {
        int nightFirstPlaces;
        const char* onceGetWin;
        const char* screen;
        const char* onceGetWinAfter;
    };
    // The win screen needs both a Night first place and a OnceGetWin of "no", and showing it
    // stores "yes". The second row has already had its showing, and the third has no win, so its
    // "no" stays.
    for (const Case& c : {Case{1, "no", "onYouWin", "yes"}, Case{1, "yes", "onBegin", "yes"},
                          Case{0, "no", "onBegin", "no"}}) {
        SCOPED_TRACE(std::to_string(c.nightFirstPlaces) + " " + c.onceGetWin);
        restartWith([&](Prefs& p) {
            p.setInt(keys::high("Night", keys::suffix::placeDoneCount(1)), c.nightFirstPlaces);
            p.setString(keys::OnceGetWin, c.onceGetWin);
        });
        // With the interstitial failing, the game falls back to its own ad screen, the one that
        // btCloseAds closes.
        ads->interstitialOutcome = AdOutcome::Fail;
        toRun();
        // With one second left the next tick ends the game, so the 1.1 s limit below is enough.
        prefs().setInt(keys::timeCount, 1);
        prefs().setString(keys::AdsEach2, "2");
        ASSERT_TRUE(waitUntil([&] { return status() == "onGameOver"; }, 1.1));
        settle();
        game->press("btPanel");
        // Seven seconds cover the 1.5 s interlude and the roughly five seconds before the close
        // button comes on.
        game->wait(7);
        ASSERT_EQ(status(), "onAds");
        game->press("btCloseAds");
        EXPECT_EQ(face("btCloseAds"), "Materials/btns/close_down");
        EXPECT_EQ(status(), c.screen);
        EXPECT_EQ(str(keys::OnceGetWin), c.onceGetWinAfter);
    }
}

TEST_F(PressDispatchTest, PlayMoreShowsTheStartFaceAndReturnsToTheBeginScreen) {
    ads->interstitialOutcome = AdOutcome::Fail;
    // This first place on Night is what sends the closed ad screen to onYouWin, where btPlayMore
    // is pressed.
    prefs().setInt(keys::high("Night", keys::suffix::placeDoneCount(1)), 1);
    toRun();
    prefs().setInt(keys::timeCount, 1);
    prefs().setString(keys::AdsEach2, "2");
    ASSERT_TRUE(waitUntil([&] { return status() == "onGameOver"; }, 1.1));
    settle();
    game->press("btPanel");
    game->wait(7);
    game->press("btCloseAds");
    ASSERT_EQ(status(), "onYouWin");
    settle();
    game->press("btPlayMore");
    EXPECT_EQ(face("btPlayMore"), "Materials/btns/start_down");
    EXPECT_EQ(status(), "onBegin");
}

// The game's assets with the rate link set to `link`, in a folder of their own.
struct RateLinkTest : ScreensTest {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("popdome_rate_" + std::to_string(::getpid()));
    std::vector<std::string> opened;
    // remove_all accepts a path that does not exist, as in the test that never calls bootWithLink.
    void TearDown() override { std::filesystem::remove_all(dir); }
    void bootWithLink(const std::string& link) {
        // The folder must be gone first: a recursive copy without an overwrite option fails on
        // files that exist already, and one test boots several times.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(POPDOME_SOURCE_ASSETS, dir, std::filesystem::copy_options::recursive);
        std::ofstream(dir / "links.json") << "{\n  \"rate\": \"" << link << "\"\n}\n";
        DriverOptions o;
        o.assetsDir = dir.string();
        // Links are collected in `opened`, so a test can count them and no browser is started.
        o.openLink = [this](const std::string& url) { opened.push_back(url); };
        boot(o);
    }
    float rowX(const char* button) { return need(button).transform().localPosition().x; }
};

TEST_F(RateLinkTest, WithoutALinkThereIsNoRateButtonAndTheRowClosesUp) {
    EXPECT_FALSE(need("btRate").activeInHierarchy());
    // Without the rate button the other two stand evenly about the middle, at -9 and 9; with it,
    // the rate button takes -18.
    EXPECT_FLOAT_EQ(rowX("cubeAds"), -9);
    EXPECT_FLOAT_EQ(rowX("btClose"), 9);
}

TEST_F(RateLinkTest, RateOpensTheGamesPageOnceAsAnAcceptedPress) {
    bootWithLink("https://popdome.example/rate");
    EXPECT_FLOAT_EQ(rowX("btRate"), -18);
    settle();
    // A count of 4 that drops to 0 shows that this press breaks a run of sound presses like any
    // other button.
    prefs().setInt(keys::cheat_night_level, 4);
    game->press("btRate");
    EXPECT_EQ(opened, std::vector<std::string>{"https://popdome.example/rate"});
    EXPECT_EQ(status(), "onBegin");
    EXPECT_EQ(integer(keys::cheat_night_level), 0);
    EXPECT_EQ(plays("btRate"), 1);
}

TEST_F(RateLinkTest, ALinkThatIsNotAWebPageStopsTheStartNamingItsLine) {
    // Two links have a scheme other than http or https, and the third has no host after its
    // scheme.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "http://"}) {
        try {
            bootWithLink(link);
            // Reached only if the start went through, which means the link was accepted.
            ADD_FAILURE() << link << " was taken";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("links.json:2: field 'rate'"), std::string::npos) << e.what();
        }
    }
}

// One walk through the states in which each step begins where the last one ended, so the steps
// cannot be reordered freely.
TEST_F(PressDispatchTest, ThePanelActsByTheScreenState) {
    // Begin, Night locked: nothing but the prologue.
    restartWith([](Prefs& p) { p.setString(keys::myLevelName, "Night"); });
    settle();
    game->press("btPanel");
    EXPECT_EQ(status(), "onBegin");
    // A start would have asked for ads, so an empty list confirms that the touch did not run one.
    EXPECT_TRUE(ads->created.empty());
    // Begin, Day: the same as the start button.
    restartWith([](Prefs& p) { p.setString(keys::myLevelName, "Day"); });
    settle();
    game->press("btPanel");
    EXPECT_EQ(status(), "onHelp");
    EXPECT_EQ(face("btStartCapture"), "Materials/btns/start_down");
    // Run: a push.
    settle();
    game->press("btPanel");
    settle();
    // The touch that started the game has already set this flag. Clearing it makes the next check
    // depend on the press that follows.
    hit("btPanel").zaschelka_inpulse_capsule = false;
    game->press("btPanel");
    EXPECT_TRUE(hit("btPanel").zaschelka_inpulse_capsule);
    EXPECT_EQ(status(), "onRun");
    // Pause: nothing.
    game->press("btPause");
    game->press("btPanel");
    EXPECT_EQ(status(), "onPause");
    game->press("btResume");
    settle();
    // Game over: the interlude begins.
    prefs().setInt(keys::timeCount, 1);
    ASSERT_TRUE(waitUntil([&] { return status() == "onGameOver"; }, 1.1));
    settle();
    // Storing "yes" beforehand makes the "no" below the work of the panel touch.
    prefs().setString(keys::AdsShown, "yes");
    game->press("btPanel");
    EXPECT_EQ(str(keys::AdsShown), "no");
    EXPECT_EQ(status(), "onAdMobAds");
    EXPECT_TRUE(hit("btPanel").myDelayOnGameOverHiding.running());
    // Interlude: nothing of its own.
    game->wait(0.5);
    // Half a second in, the 1.5 s interlude is still running, so the touch arrives in the middle
    // of it.
    game->press("btPanel");
    EXPECT_EQ(status(), "onAdMobAds");
    // High scores: back to begin.
    game->wait(1.5);
    // By now 2 s have passed since the touch, the interlude is over and the begin screen is back,
    // with its score button.
    settle();
    game->press("btScore");
    settle();
    game->press("btPanel");
    EXPECT_EQ(status(), "onBegin");
}

TEST_F(PressDispatchTest, TheGrowthLatchFollowsTheBubblesLeftInTheWave) {
    settle();
    prefs().setInt(keys::bubbles_are_present, 20);
    // In a wave of 20, 5 popped leave 15 and the latch stays off, 6 leave 14 and it comes on, and
    // 19 leave 1 and it stays on.
    for (auto [popped, latched] : {std::pair{5, false}, {6, true}, {19, true}}) {
        prefs().setInt(keys::count_bubble, popped);
        game->press("btClose");
        EXPECT_EQ(levelSetting().zaschelka_fix_move, latched) << popped;
    }
}

TEST_F(PressDispatchTest, APressWhoseRayHitsNothingOnlyRunsTheGrowthLatch) {
    settle();
    const PressEvent offToTheSide{-100000, 422};
    // Makes sure that the point really misses everything, or the checks below would test an
    // ordinary press.
    ASSERT_FALSE(game->engine().physics().raycast(game->engine().screenRay(offToTheSide.x, offToTheSide.y)));
    // A sound press would make this 6 and another button 0, so 5 shows that the press was not
    // counted at all.
    prefs().setInt(keys::cheat_night_level, 5);
    prefs().setInt(keys::bubbles_are_present, 20);
    // Ten of 20 bubbles are left, few enough for the latch to come on.
    prefs().setInt(keys::count_bubble, 10);
    need("btScoreCapture").get<Renderer>()->material = game->engine().resources().material("Materials/btns/score_down");
    levelSetting().zaschelka_fix_move = false;
    // The event goes straight to the handler of btSound, yet the sound stays On: what the ray hits
    // decides the action, not the object that received the event.
    hit("btSound").onPointerDown(offToTheSide);
    EXPECT_TRUE(levelSetting().zaschelka_fix_move);
    EXPECT_EQ(integer(keys::cheat_night_level), 5);
    EXPECT_EQ(str(keys::SoundOnOff), "On");
    game->wait(0.5);
    EXPECT_EQ(face("btScoreCapture"), "Materials/btns/score_down");  // no repaint started
}

}  // namespace
}  // namespace pd::testing
