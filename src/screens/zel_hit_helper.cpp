// Presses on the buttons and on the play panel: the ray test, the face-repaint prologue, the
// dispatch by the button's own name, the hidden cheat counter and the growth latch.
#include "screens/zel_hit_helper.h"

#include <cctype>
#include <map>

#include "bubbles/zel_level_setting.h"
#include "scoring/zel_ads_helper.h"
#include "screens/face_materials.h"
#include "screens/night_lock.h"
#include "state/counter.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

namespace {

std::string gameStatus(Prefs& prefs) { return prefs.getString(keys::game_status, values::null); }


}  // namespace

void ZelHitHelper::start() {
    Scene& scene = engine().scene();
    buratos = scene.find(objects::buratos);
    Capsule = scene.find(objects::Capsule);
    SpherePound = scene.find(objects::SpherePound);
    Cone = scene.find("Cone");
    Torus = scene.find("Torus");
}

// A press runs in a fixed order: face repaint, action, cheat count, growth latch. A press without
// a hit goes straight to the latch, while a hit without a collider or an action that returns false
// ends everything, latch included.
void ZelHitHelper::onPointerDown(const PressEvent& e) {
    if (e.hit) {
        if (!e.hit->collider) return;
        // The name is that of the object carrying this behaviour, not of the object in the hit.
        const std::string& name = gameObject().name();
        // Touches that steer the fly during a game leave the faces alone.
        if (!(name == objects::btPanel && gameStatus(engine().prefs()) == states::onRun)) {
            myDelayBtnColorRepaint.clear();
            myDelayBtnColorRepaint = startRoutine(DelayBtnColorRepaint(0.3f));
        }
        if (!dispatch(name)) return;
        countCheatPress(name);
    }
    updateGrowthLatch();
}

// Counts sound presses in a row; any other button or the panel sets the count back to 0, so nine
// sound presses and one level press start over. The count lives in the store because each button
// has its own instance of this class.
void ZelHitHelper::countCheatPress(const std::string& name) {
    Prefs& prefs = engine().prefs();
    if (name != objects::btSound) {
        prefs.setInt(keys::cheat_night_level, 0);
        return;
    }
    prefs.setInt(keys::cheat_night_level, counter::plusOne(prefs.getInt(keys::cheat_night_level, 0)));
    // Tests for exactly 10, so an eleventh press in the same run does not start the routine again.
    if (prefs.getInt(keys::cheat_night_level, 0) == 10) {
        myDelayCheat.clear();
        myDelayCheat = startRoutine(DelayCheat(keys::cheat_night_level));
    }
}

// The fixed bubbles grow only while at most 14 bubbles of the wave are left.
void ZelHitHelper::updateGrowthLatch() {
    ZelLevelSetting* level = mainCameraLevelSetting(engine());
    if (!level) return;
    // Cleared first and set again only if the test passes, so the latch follows the current
    // counts. With 20 bubbles present and a count of 6, 14 are left and it is set; with a count of
    // 5, 15 are left and it stays off.
    level->Set_zaschelka_fix_move(false);
    Prefs& prefs = engine().prefs();
    int64_t left = counter::difference(prefs.getInt(keys::bubbles_are_present, 0), prefs.getInt(keys::count_bubble, 0));
    if (left <= 14) level->Set_zaschelka_fix_move(true);
}

// Acts by this object's name. False when a missing object or material ended the action.
bool ZelHitHelper::dispatch(const std::string& name) {
    using Action = bool (ZelHitHelper::*)();
    // Built once, on the first dispatched press, and shared by all instances; the member pointers
    // are called on this one. The std::string keys make the lookup compare text and not addresses.
    static const std::map<std::string, Action> actions = {
        {objects::btBack, &ZelHitHelper::pressBack},         {objects::btPause, &ZelHitHelper::pressPause},
        {objects::cubeAds, &ZelHitHelper::pressAds},         {objects::btClose, &ZelHitHelper::pressClose},
        {objects::btResume, &ZelHitHelper::pressResume},     {objects::btCloseAds, &ZelHitHelper::pressCloseAds},
        {objects::btPlayMore, &ZelHitHelper::pressPlayMore}, {objects::btStart, &ZelHitHelper::pressStart},
        {objects::btPanel, &ZelHitHelper::pressPanel},       {objects::btSound, &ZelHitHelper::pressSound},
        {objects::btLevel, &ZelHitHelper::pressLevel},       {objects::btScore, &ZelHitHelper::pressScore},
        {objects::btRate, &ZelHitHelper::pressRate},
    };
    auto it = actions.find(name);
    // A name without an action counts as success, so such a press still reaches the cheat count
    // and the latch.
    return it == actions.end() || (this->*it->second)();
}

bool ZelHitHelper::pressBack() {
    if (!setFace(engine(), objects::btBack, faces::back_down, Missing::ends)) return false;
    // Undoes the zero time scale left by pressPause(); without it the begin screen's time would
    // stand still.
    engine().setTimeScale(1);
    myScreenManager(states::onBegin);
    myClearEnabledObjects();
    // With this back at False, the next launch begins a fresh game instead of restoring the
    // snapshot.
    engine().prefs().setString(keys::paused, values::False);
    return true;
}

bool ZelHitHelper::pressPause() {
    myScreenManager(states::onPause);
    engine().setTimeScale(0);
    // This flag makes the next launch resume, and the snapshot saved just below is what that
    // launch reads, so the two belong together.
    engine().prefs().setString(keys::paused, values::True);
    savePauseSnapshot();
    return true;
}

bool ZelHitHelper::pressAds() {
    auto* ads = adsWrapperOf(engine());
    if (!ads) return false;
    ads->myAdsShow();
    return true;
}

// The game's page, set in the assets; the button is not shown when there is none.
bool ZelHitHelper::pressRate() {
    clickSound();
    engine().openLink(engine().link("rate"));
    return true;
}

bool ZelHitHelper::pressClose() {
    if (!setFace(engine(), objects::btCloseCapture, faces::close_down, Missing::ends)) return false;
    // A browser page cannot close itself; the desktop loop ends on this request.
    if (!engine().isWebBuild()) engine().quit();
    return true;
}

bool ZelHitHelper::pressResume() {
    if (!setFace(engine(), objects::btResume, faces::resume_down, Missing::ends)) return false;
    myScreenManager(states::onRun);
    // The label is optional here: if it is not found, the game still resumes, unlike a missing
    // button face, which ends the press.
    if (GameObject* plusOne = engine().scene().find(objects::txtPlusOne)) plusOne->setActive(false);
    engine().setTimeScale(1);
    engine().prefs().setString(keys::paused, values::False);
    return true;
}

// The win screen comes once, the first time the ad screen closes after a Night first place.
bool ZelHitHelper::pressCloseAds() {
    if (!setFace(engine(), objects::btCloseAds, faces::close_down, Missing::ends)) return false;
    Prefs& prefs = engine().prefs();
    bool nightWon = prefs.getInt(keys::high(values::Night, keys::suffix::placeDoneCount(1)), 0) > 0;
    if (nightWon && prefs.getString(keys::OnceGetWin, values::no) == values::no) {
        // Stored before the screen changes, so the next closing of the ad screen takes the other
        // branch.
        prefs.setString(keys::OnceGetWin, values::yes);
        myScreenManager(states::onYouWin);
    } else {
        myScreenManager(states::onBegin);
    }
    return true;
}

bool ZelHitHelper::pressPlayMore() {
    if (!setFace(engine(), objects::btPlayMore, faces::start_down, Missing::ends)) return false;
    myScreenManager(states::onBegin);
    return true;
}

bool ZelHitHelper::pressStart() {
    makeStart();
    return true;
}

// Sounds only when the press has just turned sound on.
bool ZelHitHelper::pressSound() {
    Prefs& prefs = engine().prefs();
    // Read before the store is flipped. From On, the press stores Off, paints mute_down and calls
    // clickSound() with sound already off; from Off it stores On, paints sound_down and is heard.
    bool turningOff = soundIsOn(prefs);
    prefs.setString(keys::SoundOnOff, turningOff ? values::Off : values::On);
    if (!setFace(engine(), objects::btSoundCapture, turningOff ? faces::mute_down : faces::sound_down, Missing::ends)) return false;
    clickSound();
    return true;
}

bool ZelHitHelper::pressLevel() {
    Engine& e = engine();
    if (!setFace(e, objects::btLevelCapture, faces::level_down, Missing::ends)) return false;
    Prefs& prefs = e.prefs();
    // Day turns to Night, and anything else turns to Day. The choice is stored before the level
    // and the start button's lock are updated, so both work with the new level.
    const char* next = prefs.getString(keys::myLevelName, values::Day) == values::Day ? values::Night : values::Day;
    prefs.setString(keys::myLevelName, next);
    ZelLevelSetting* level = mainCameraLevelSetting(e);
    if (!level) return false;
    level->setLevelTo(next);
    clickSound();
    applyStartButtonLock(e);
    return true;
}

bool ZelHitHelper::pressScore() {
    if (!setFace(engine(), objects::btScoreCapture, faces::score_down, Missing::ends)) return false;
    myScreenManager(states::onHighScores);
    // Returns nothing, so a missing label cuts the table short but the press still counts as done.
    fillHighScoreTable();
    return true;
}

// The panel's tests read the state afresh: the game start leaves "onRun" for the push test.
bool ZelHitHelper::pressPanel() {
    Prefs& prefs = engine().prefs();
    // The tests are separate ifs and not an else chain, so one tap on the help screen can start
    // the game and also give the fly its first push.
    if (gameStatus(prefs) == states::onHelp) startGame();
    if (gameStatus(prefs) == states::onRun) fly_impulsing();
    if (gameStatus(prefs) == states::onGameOver) {
        prefs.setString(keys::AdsShown, values::no);
        myDelayOnGameOverHiding.clear();
        myDelayOnGameOverHiding = startRoutine(DelayOnGameOverHiding());
    }
    if (gameStatus(prefs) == states::onBegin && !nightLockHolds(prefs, values::Day)) makeStart();
    // Stays below the onBegin test on purpose of order: placed above it, a single tap on the score
    // table could return to the begin screen and start a game at once.
    if (gameStatus(prefs) == states::onHighScores) myScreenManager(states::onBegin);
    return true;
}

// Works in two passes over the labels: the first writes the stored results of places 1 to 4 and a
// fixed text for place 5, the second sets the colour and replaces the text of places not yet
// reached. All keys are built from the current level, so Day and Night keep separate tables.
void ZelHitHelper::fillHighScoreTable() {
    Engine& e = engine();
    Prefs& prefs = e.prefs();
    const std::string level = prefs.getString(keys::myLevelName, values::Day);
    auto label = [](int place) { return "txtHighScore" + std::to_string(place); };
    for (int place = 1; place <= 4; ++place)
        if (!setText(e, label(place), std::to_string(prefs.getInt(keys::high(level, keys::suffix::place(place)), 0)), Missing::ends))
            return;
    if (!setText(e, label(5), ":)", Missing::ends)) return;
    clickSound();
    // A place never reached shows, dimmed, the result it needs.
    static const char* const targets[] = {"75", "50", "25", "0", ":)"};
    for (int place = 1; place <= 5; ++place) {
        auto* text = partOf<TextLabel>(e, label(place));
        if (!text) return;
        bool reached = prefs.getInt(keys::high(level, keys::suffix::placeDoneCount(place)), 0) >= 1;
        // 76/255 is an opacity of about 0.3. If place 2 has a done count of 0, its stored number
        // is replaced by targets[1], "50", in this dim white.
        text->color = reached ? Color{1, 1, 1, 1} : Color{1, 1, 1, 76.0f / 255.0f};
        if (!reached) text->text = targets[place - 1];
    }
    std::string title = level;
    // The cast matters because std::toupper is undefined for negative values, which a plain char
    // may hold.
    for (char& c : title) c = char(std::toupper(static_cast<unsigned char>(c)));
    setText(e, "txtHighScoresTitle", e.strings()(title + " SCORES"), Missing::ends);
}

void ZelHitHelper::clickSound() {
    // Plays through the sound source on this same object and passes the store along, which is why
    // pressSound() saves the new setting before calling here.
    playGameSound(engine().prefs(), gameObject().get<SoundSource>());
}

}  // namespace pd
