// Pops: only the fly's body pops, every touch may sound, a cleared wave brings the next one,
// and every hundredth pop of a game gives a second more per wave.
#include "bubble_field_fixture.h"

namespace pd::testing {
namespace {

// Reads what a pop changes outside the field: label texts, fired triggers, the fly's collider and
// the banner. The helpers look things up at the time of the call, so a result follows the scene as
// it stands.
struct BubbleContact : BubbleFieldTest {
    std::string label(const char* name) { return need(name).get<TextLabel>()->text; }
    std::vector<std::string>& fired(const char* name) { return need(name).get<Animator>()->firedTriggers; }
    SphereCollider& body() { return *need("buratos").get<SphereCollider>(); }
    // The last banner in the list of created views that is still live, or null when there is none;
    // interstitials are passed over.
    std::shared_ptr<FakeAdView> banner() {
        std::shared_ptr<FakeAdView> last;
        for (auto& v : ads->created)
            if (!v->isInterstitial && !v->destroyed) last = v;
        return last;
    }
};

TEST_F(BubbleContact, TheFlysBodyPopsABubbleAndItsTarget) {
    startGame();
    int sounds = plays("bulk1");
    // References rather than plain pointers, because the pop destroys both objects and the test
    // asks about them afterwards.
    ObjectRef bubble = &need("Bubble_0_2(Bubs)");
    ObjectRef target = targetOf("Bubble_0_2");
    pop(*bubble.get());
    EXPECT_TRUE(bubble.missing());
    EXPECT_TRUE(target.missing());
    EXPECT_EQ(plays("bulk1"), sounds + 1);
    EXPECT_EQ(prefs().getInt(keys::count_bubble, -1), 1);
    EXPECT_EQ(prefs().getInt(keys::whole_bubbles, -1), 1);
    EXPECT_EQ(label("txtScore"), "1");
    // This key holds the size of the wave, not the bubbles left: it stays 3 after one pop of
    // three, while count_bubble climbs towards it.
    EXPECT_EQ(prefs().getInt(keys::bubbles_are_present, -1), 3);
}

TEST_F(BubbleContact, AnyOtherColliderOnlySoundsAndOnlyWithSoundOn) {
    startGame();
    GameObject& wing = game->engine().scene().create("wing_tip");
    wing.addComponent<RigidBody>().isKinematic = true;
    wing.addComponent<SphereCollider>().radius = 0.5f;
    GameObject& b = need("Bubble_0_1(Bubs)");
    for (const char* sound : {values::On, values::Off}) {
        prefs().setString(keys::SoundOnOff, sound);
        // Parts the two for a step, so the sound counted below comes from a new touch and not from
        // the round before.
        wing.transform().setPosition({0, -500, 0});
        game->steps(1);
        int sounds = plays("bulk1");
        wing.transform().setPosition(b.transform().position());
        game->steps(1);
        // Compares pointers, not text, which works because the loop takes its values from these
        // same constants.
        EXPECT_EQ(plays("bulk1"), sounds + (sound == values::On ? 1 : 0)) << sound;
    }
    EXPECT_FALSE(b.destroyed());
    EXPECT_EQ(prefs().getInt(keys::count_bubble, -1), 0);
    EXPECT_EQ(prefs().getInt(keys::whole_bubbles, -1), 0);
}

TEST_F(BubbleContact, ClearingAWaveBringsTheNextWithAFreshTimer) {
    startGame();
    // 17 differs both from the 15 a game starts with and from the 100000 startGame puts in
    // timeCount, so finding 17 there shows the timer was refilled from this key.
    prefs().setInt(keys::time_for_play, 17);
    fired("txtBalls").clear();
    // The third pop brings count_bubble to the wave's 3, which spawns four and sets the count back
    // to 0; whole_bubbles runs on across waves.
    for (const char* name : {"Bubble_0_1(Bubs)", "Bubble_0_2(Bubs)", "Bubble_0_3(Bubs)"}) pop(need(name));
    EXPECT_EQ(prefs().getInt(keys::bubbles_are_present, -1), 4);
    EXPECT_EQ(prefs().getInt(keys::count_bubble, -1), 0);
    EXPECT_EQ(prefs().getInt(keys::timeCount, -1), 17);
    EXPECT_EQ(prefs().getInt(keys::whole_bubbles, -1), 3);
    EXPECT_EQ(label("txtBalls"), "4");
    EXPECT_EQ(fired("txtBalls"), std::vector<std::string>{"level_done"});
    EXPECT_EQ(wave(4).size(), 4u);
}

TEST_F(BubbleContact, TheBannerComesWithWaveTenInPortraitOnly) {
    startGame();
    ASSERT_NE(banner(), nullptr);
    // Sets the counters to 8 and 7, so one pop clears the wave and brings nine bubbles, one short
    // of kBannerWave.
    reachWave(9);
    EXPECT_FALSE(banner()->shown);
    reachWave(10);
    EXPECT_TRUE(banner()->shown);
}

TEST_F(BubbleContact, NoBannerWithWaveTenInLandscape) {
    // The screen is turned before the game starts, so the whole game runs in landscape.
    game->screen(844, 390);
    startGame();
    reachWave(10);
    // The banner must exist, or its not being shown would prove nothing.
    ASSERT_NE(banner(), nullptr);
    EXPECT_FALSE(banner()->shown);
}

TEST_F(BubbleContact, EveryHundredthPopUpToTheThousandthAddsASecond) {
    startGame();
    // Thirty bubbles are enough for the five pops below without clearing the wave, which would
    // bring a new one and disable the body.
    reachWave(30);
    game->wait(0.4);
    prefs().setInt(keys::time_for_play, 15);
    GameObject& plusOne = need("txt+1");
    // The cases build on each other, since time_for_play is not reset between them: 98 + 1 = 99
    // adds nothing, 100 gives 16, 1000 gives 17, and 1100 lies past the last reward and leaves 17.
    struct Case {
        int before, timeAfter;
        bool marks;
    } cases[] = {{98, 15, false}, {99, 16, true}, {999, 17, true}, {1099, 17, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        prefs().setInt(keys::whole_bubbles, c.before);
        fired("txtScore").clear();
        // Hidden first, so that finding it active afterwards shows this pop brought it up.
        plusOne.setActive(false);
        pop(*wave(30).front());
        EXPECT_EQ(label("txtScore"), std::to_string(c.before + 1));
        EXPECT_EQ(prefs().getInt(keys::time_for_play, -1), c.timeAfter);
        EXPECT_EQ(fired("txtScore"), c.marks ? std::vector<std::string>{"level_done"} : std::vector<std::string>{});
        EXPECT_EQ(plusOne.activeSelf(), c.marks);
    }
    // An active "+1" plays its animation instead.
    plusOne.setActive(true);
    plusOne.get<Animator>()->firedTriggers.clear();
    prefs().setInt(keys::whole_bubbles, 199);
    pop(*wave(30).front());
    EXPECT_EQ(plusOne.get<Animator>()->firedTriggers, std::vector<std::string>{"add_one"});
    EXPECT_EQ(prefs().getInt(keys::time_for_play, -1), 18);
}

TEST_F(BubbleContact, TheBodyCannotPopForAThirdOfASecondOfGameTimeAfterAWave) {
    startGame();
    // With the counters at 3 and 2 a single pop clears the wave and brings four, though two of the
    // first bubbles are still there.
    prefs().setInt(keys::bubbles_are_present, 3);
    prefs().setInt(keys::count_bubble, 2);
    pop(need("Bubble_0_1(Bubs)"));
    double spawned = game->engine().time();
    EXPECT_FALSE(body().enabled());
    ObjectRef fresh = wave(4).front();
    // The bubble lies on the body but survives, because the collider is still disabled.
    pop(*fresh.get());
    EXPECT_FALSE(fresh.missing());
    game->press("btPause");
    // Two seconds is far longer than the lock, so the body staying disabled shows that the lock
    // runs on game time, which stands still in a pause.
    game->wait(2);
    EXPECT_FALSE(body().enabled());
    game->press("btResume");
    while (!body().enabled() && game->engine().time() < spawned + 1) game->steps(1);
    // The state is checked once per step of 0.02 s, so the tolerance lets the end of the lock be
    // seen about one step off.
    EXPECT_NEAR(game->engine().time() - spawned, 0.3, 0.021);
    pop(*fresh.get());
    EXPECT_TRUE(fresh.missing());
}

}  // namespace
}  // namespace pd::testing
