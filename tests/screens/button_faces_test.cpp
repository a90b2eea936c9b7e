// Pressed faces come back to normal 0.3 s after a press, the start face follows the Night lock,
// and ten sound presses open a locked start button once.
#include "screens_fixture.h"

namespace pd::testing {
namespace {

// Tests paint a button face by hand or press a button, let game time pass and read the material
// name back. A face painted with its pressed material stays that way until a repaint runs, so the
// name tells whether one did.
struct ButtonFacesTest : ScreensTest {
    void paint(const std::string& face, const char* material) {
        need(face).get<Renderer>()->material = game->engine().resources().material(material);
    }
    void lockNight() {
        // The level goes in through a restart, so the app already starts with the Night lock and
        // no level press is needed.
        restartWith([](Prefs& p) { p.setString(keys::myLevelName, "Night"); });
        settle();
    }
    void pressSound(int times) {
        for (int i = 0; i < times; ++i) game->press("btSound");
    }
};

TEST_F(ButtonFacesTest, ThePressedScoreFaceTurnsBackAThirdOfASecondLater) {
    settle();
    game->press("btScore");
    EXPECT_EQ(face("btScoreCapture"), "Materials/btns/score_down");
    // The two waits bracket the delay: nothing may change up to 0.28 s, and the face must be back
    // by 0.32 s.
    game->wait(0.28);
    EXPECT_EQ(face("btScoreCapture"), "Materials/btns/score_down");
    game->wait(0.04);
    EXPECT_EQ(face("btScoreCapture"), "Materials/btns/score");
}

TEST_F(ButtonFacesTest, TheRepaintPutsEveryFaceBack) {
    const std::pair<const char*, const char*> normal[] = {
        {"btScoreCapture", "Materials/btns/score"}, {"btStartCapture", "Materials/btns/start"},
        {"btLevelCapture", "Materials/btns/level"}, {"btCloseCapture", "Materials/btns/close"},
        {"btBack", "Materials/btns/back"},          {"btCloseAds", "Materials/btns/close"},
        {"btPause", "Materials/btns/pause"},        {"btResume", "Materials/btns/resume"},
        {"btSoundCapture", "Materials/btns/sound"}, {"btPlayMore", "Materials/btns/start"},
    };
    settle();
    // None of the ten has back_down as its normal material, so a face that the repaint missed
    // would fail below.
    for (auto [faceObject, material] : normal) paint(faceObject, "Materials/btns/back_down");
    game->press("btClose");
    game->wait(0.32);
    for (auto [faceObject, material] : normal) EXPECT_EQ(face(faceObject), material) << faceObject;
}

TEST_F(ButtonFacesTest, TurningSoundOffShowsMuteDownThenMute) {
    // No settle() comes first, because a screen change does not make this button inert.
    game->press("btSound");
    EXPECT_EQ(face("btSoundCapture"), "Materials/btns/mute_down");
    game->wait(0.32);
    EXPECT_EQ(face("btSoundCapture"), "Materials/btns/mute");
}

TEST_F(ButtonFacesTest, ThePauseRepaintWaitsForTheResume) {
    toRun();
    paint("btScoreCapture", "Materials/btns/score_down");
    game->press("btPause");
    // The pause stops the game clock, so even a full second brings the repaint no nearer.
    game->wait(1);
    EXPECT_EQ(face("btScoreCapture"), "Materials/btns/score_down");
    game->press("btResume");
    game->wait(0.32);
    EXPECT_EQ(face("btScoreCapture"), "Materials/btns/score");
}

TEST_F(ButtonFacesTest, PanelTouchesDuringAGameNeverRestoreFaces) {
    toRun();
    paint("btScoreCapture", "Materials/btns/score_down");
    for (int i = 0; i < 3; ++i) {
        game->press("btPanel");
        // Each wait is longer than the 0.3 s delay, so a repaint started by any of the touches
        // would have shown by the end.
        game->wait(0.4);
    }
    EXPECT_EQ(face("btScoreCapture"), "Materials/btns/score_down");
}

TEST_F(ButtonFacesTest, APanelTouchOnAnotherScreenRestoresFaces) {
    lockNight();  // so that the touch on the begin screen does nothing else
    paint("btScoreCapture", "Materials/btns/score_down");
    game->press("btPanel");
    game->wait(0.32);
    EXPECT_EQ(face("btScoreCapture"), "Materials/btns/score");
}

TEST_F(ButtonFacesTest, TheRepaintKeepsALockedStartButtonDisabled) {
    lockNight();
    // The close button still works under the Night lock, and its press starts a repaint that has
    // to choose start_disabled over start.
    game->press("btClose");
    game->wait(0.32);
    EXPECT_EQ(face("btStartCapture"), "Materials/btns/start_disabled");
    EXPECT_FALSE(live("btStart"));
    EXPECT_FALSE(need("btStart").get<SoundSource>()->enabled());
}

TEST_F(ButtonFacesTest, TenSoundPressesOpenTheLockedStartButtonForOneGame) {
    lockNight();
    pressSound(10);
    EXPECT_EQ(integer(keys::cheat_night_level), 10);
    EXPECT_EQ(str(keys::SoundOnOff), "On");  // ten toggles end where they began
    // With the next wait this puts the opening between 2.4 and 2.52 s after the tenth press.
    game->wait(2.4);
    EXPECT_FALSE(live("btStart"));
    game->wait(0.12);
    EXPECT_TRUE(live("btStart"));
    EXPECT_TRUE(need("btStart").get<SoundSource>()->enabled());
    EXPECT_EQ(face("btStartCapture"), "Materials/btns/start");
    game->press("btStart");
    EXPECT_EQ(status(), "onHelp");
}

TEST_F(ButtonFacesTest, AnyOtherPressAfterTheUnlockLocksTheStartButtonAgain) {
    lockNight();
    pressSound(10);
    game->wait(2.6);
    ASSERT_TRUE(live("btStart"));
    game->press("btClose");
    // The press itself does not lock the button; the repaint 0.3 s later does, hence a check on
    // either side of the wait.
    EXPECT_TRUE(live("btStart"));
    game->wait(0.32);
    EXPECT_FALSE(live("btStart"));
    EXPECT_EQ(face("btStartCapture"), "Materials/btns/start_disabled");
}

TEST_F(ButtonFacesTest, TheUnlockNeedsExactlyTenSoundPressesInARow) {
    struct Case {
        const char* name;
        std::function<void()> presses;
        // The stored count expected right after the presses: an eleventh press goes on to 11, and
        // another button sets it back to 0.
        int counter;
    };
    const Case cases[] = {
        {"eleven", [&] { pressSound(11); }, 11},
        {"ten, then another button", [&] { pressSound(10); game->press("btClose"); }, 0},
        {"nine, another button, one", [&] { pressSound(9); game->press("btClose"); pressSound(1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the eleven-press case depends on the count it starts from; in the other two btClose
        // clears it on the way.
        lockNight();
        c.presses();
        EXPECT_EQ(integer(keys::cheat_night_level), c.counter);
        // This is past the 2.52 s by which an unlock would have opened the button.
        game->wait(2.6);
        EXPECT_FALSE(live("btStart"));
        EXPECT_EQ(face("btStartCapture"), "Materials/btns/start_disabled");
    }
}

TEST_F(ButtonFacesTest, TheCheatCounterSurvivesARestart) {
    pressSound(4);
    // The count is kept in the stored preferences, so 4 presses before the restart and 6 after it
    // make 10.
    game->restart();
    pressSound(6);
    EXPECT_EQ(integer(keys::cheat_night_level), 10);
}

}  // namespace
}  // namespace pd::testing
