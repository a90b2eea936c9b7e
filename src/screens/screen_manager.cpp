// The screen manager: every change of screen, its animations or placements, and the delayed
// re-enabling of the buttons that a change makes inert.
#include <optional>
#include <vector>

#include "screens/night_lock.h"
#include "screens/zel_hit_helper.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"
#include "state/sound_setting.h"

namespace pd {

// One row of the screen table: the change it applies to and the steps to run, in order.
struct ZelHitHelper::Transition {
    // Show and Hide animate one screen, and Standard hides the current screen and shows the given
    // one. Place and Remove move a screen at once, without animation. The other steps use no
    // screen, so theirs stays null.
    enum class Step { Show, Hide, Standard, Place, Remove, EnablePanel, Delay, RestoreField };
    struct Action {
        Step step;
        const char* screen = nullptr;
    };
    const char* from;
    const char* to;
    float delay;  // seconds until the buttons take presses again
    std::vector<Action> actions;
};

namespace {

// The buttons a screen change makes inert until its delay has passed.
constexpr const char* kGatedButtons[] = {objects::btPanel, objects::btLevel, objects::btScore, objects::btStart, objects::btCloseAds};

// The countdown's handle lives on whichever helper started the interlude, not necessarily on the
// one asking, so every helper in the scene is searched.
bool ownAdCountdownRunning(Engine& engine) {
    for (GameObject* o : engine.scene().all())
        for (ZelHitHelper* h : o->getAll<ZelHitHelper>())
            if (h->myDelayOnMyAds.running()) return true;
    return false;
}

// The ring where the dome meets the water marks the field of play: other screens' words lie over it.
void showArenaEdge(Engine& engine, bool shown) {
    if (auto* r = engine.scene().findComponent<Renderer>(objects::arenaDome)) r->edgeShown = shown;
}

}  // namespace

// Pairs not listed here move no screen and start no re-enable.
const ZelHitHelper::Transition* ZelHitHelper::transitionFor(const std::string& from, const std::string& to) {
    using namespace states;
    using S = Transition::Step;
    static const std::vector<Transition> table = {
        {onBegin, onBegin, 0.2f, {{S::Show, onBegin}, {S::Delay}}},
        {onHelp, onRun, 0.2f, {{S::Hide, onHelp}, {S::Place, onRun}, {S::Delay}}},
        {onBegin, onHighScores, 0.2f, {{S::Standard, onHighScores}, {S::Delay}}},
        // The pause stops the clock right after this, so the panel cannot wait for the delay.
        {onRun, onPause, 0.2f, {{S::Remove, onRun}, {S::Place, onPause}, {S::EnablePanel}, {S::Delay}}},
        {onRun, onGameOver, 1.0f, {{S::Remove, onRun}, {S::Show, onGameOver}, {S::Delay}}},
        {onPause, onRun, 0.2f, {{S::Remove, onPause}, {S::Place, onRun}, {S::Delay}}},
        {onPause, onPause, 0.2f, {{S::Remove, onPause}, {S::Place, onPause}, {S::Delay}, {S::RestoreField}}},
        {onPause, onBegin, 0.2f, {{S::Remove, onPause}, {S::Show, onBegin}, {S::Delay}}},
        {onAdMobAds, onBegin, 0.2f, {{S::Show, onBegin}, {S::Delay}}},
        {onGameOver, onAdMobAds, 0.2f, {{S::Hide, onGameOver}, {S::Delay}}},
        {onHighScores, onBegin, 1.0f, {{S::Standard, onBegin}, {S::Delay}}},
        {onGameOver, onBegin, 0.2f, {{S::Standard, onBegin}, {S::Delay}}},
        {onAdMobAds, onAds, 0.2f, {{S::Show, onAds}, {S::Delay}}},
        {onAds, onBegin, 1.0f, {{S::Standard, onBegin}, {S::Delay}}},
        {onBegin, onHelp, 0.5f, {{S::Standard, onHelp}, {S::Delay}}},
        {onAds, onYouWin, 1.0f, {{S::Standard, onYouWin}, {S::Delay}}},
        {onYouWin, onBegin, 2.0f, {{S::Standard, onBegin}, {S::Delay}}},
    };
    for (const Transition& t : table)
        if (from == t.from && to == t.to) return &t;
    // Null is not a failure: myScreenManager then runs no steps but still stores the new status.
    return nullptr;
}

// Screens on stage sit at the offset from SphereZero to SpherePound. With the pound at (3, 0, 5)
// and the zero at (1, 0, 5), that is (2, 0, 0).
std::optional<Vec3> ZelHitHelper::onStagePosition() {
    GameObject* pound = engine().scene().find(objects::SpherePound);
    GameObject* zero = engine().scene().find(objects::SphereZero);
    if (!pound || !zero) return std::nullopt;
    return pound->transform().position() - zero->transform().position();
}

// Switches the gated buttons off, runs the table row for the old and new status, does the new
// screen's own extras and stores the status. The buttons come back through the row's Delay step.
// Any failed step returns early, so the stored status remains the old one.
void ZelHitHelper::myScreenManager(const std::string& screenName) {
    Engine& e = engine();
    std::optional<Vec3> onStage = onStagePosition();
    if (!onStage) return;
    for (const char* button : kGatedButtons)
        if (!setPartEnabled<ZelHitHelper>(e, button, false, Missing::ends)) return;
    myDelayOnBtPanelHitEnabled.clear();
    if (!setText(e, "txtVersion", "ver " + e.version(), Missing::ends)) return;
    // With no status stored yet, the requested screen stands in for the current one. A first call
    // for onBegin therefore finds the row from onBegin to onBegin, which only shows that screen.
    std::string current = e.prefs().getString(keys::game_status, screenName);
    if (const Transition* t = transitionFor(current, screenName))
        if (!runTransition(*t, *onStage)) return;
    if (screenName == states::onBegin && !greetOnBegin()) return;
    if (screenName == states::onHighScores) initVenki();
    showArenaEdge(e, screenName == states::onRun);
    // Stored last, because transitionFor and myStandartChangeScreen need the old status to find
    // the row and the screen to hide.
    e.prefs().setString(keys::game_status, screenName);
}

bool ZelHitHelper::runTransition(const Transition& row, Vec3 onStage) {
    // The off-stage place is far to the side, where no ray from the camera reaches.
    const Vec3 offStage = onStage + Vec3{2000, 0, 0};
    using S = Transition::Step;
    // The steps run in the row's order, and the first that fails drops the rest, including a Delay
    // still to come.
    for (const Transition::Action& a : row.actions) {
        bool done = true;
        switch (a.step) {
            case S::Show: done = showScreen(a.screen); break;
            case S::Hide: done = hideScreen(a.screen); break;
            case S::Standard: done = myStandartChangeScreen(a.screen); break;
            case S::Place: done = placeScreen(a.screen, onStage); break;
            case S::Remove: done = placeScreen(a.screen, offStage); break;
            case S::EnablePanel: done = setPartEnabled<ZelHitHelper>(engine(), objects::btPanel, true, Missing::ends); break;
            // This only starts the routine and does not wait for it, so a RestoreField after it
            // runs straight away, while the buttons are still inert.
            case S::Delay: startReenableDelay(row.delay); break;
            case S::RestoreField: resumeAfterPausedAndDestroy(); break;
        }
        if (!done) return false;
    }
    return true;
}

// The greeting needs an explicit "yes" under first_run; a missing key counts as a later run and
// just hides the bubble.
bool ZelHitHelper::greetOnBegin() {
    Engine& e = engine();
    Prefs& prefs = e.prefs();
    if (prefs.getString(keys::first_run, values::none) != values::yes)
        return setVisible(e, "onBeginBub", false, Missing::ends);
    if (!fireTrigger(e, "txtAppName", "show", Missing::ends) || !fireTrigger(e, "onBeginBub", "show", Missing::ends))
        return false;
    // The sound setting is judged now, not when the sound plays 1.7 seconds later.
    if (soundIsOn(prefs)) invoke(1.7, [this] { playMySound(); });
    // Cleared only after both triggers were fired, so a greeting cut short by a missing object is
    // tried again at the next begin screen.
    prefs.setString(keys::first_run, values::no);
    return true;
}

// If the old screen cannot be hidden, the new one is not shown, so the two never lie over each
// other through this path.
bool ZelHitHelper::myStandartChangeScreen(const std::string& screenName) {
    std::string current = engine().prefs().getString(keys::game_status, screenName);
    return hideScreen(current) && showScreen(screenName);
}

// The controller is exchanged before the trigger is set, so that the trigger acts on the new
// animation and not on the one the screen had before.
bool ZelHitHelper::animateScreen(const std::string& screen, const char* controllerPath, const char* trigger) {
    GameObject* o = engine().scene().find(screen);
    auto* animator = o ? o->get<Animator>() : nullptr;
    if (!animator) return false;
    // Anything but an animator controller leaves the screen without one; the trigger then does nothing.
    animator->controller = engine().resources().controller(controllerPath);
    animator->setTrigger(trigger);
    return true;
}

bool ZelHitHelper::showScreen(const std::string& screen) {
    return animateScreen(screen, "Animations/sceneOnCtrl", "show");
}

bool ZelHitHelper::hideScreen(const std::string& screen) {
    return animateScreen(screen, "Animations/sceneOffCtrl", "off");
}

bool ZelHitHelper::placeScreen(const std::string& screen, Vec3 worldPosition) {
    GameObject* o = engine().scene().find(screen);
    if (!o) return false;
    o->transform().setPosition(worldPosition);
    return true;
}

void ZelHitHelper::startReenableDelay(float seconds) {
    myDelayOnBtPanelHitEnabled = startRoutine(DelayOnBtPanelHitEnabled(seconds));
}

// The lock and the ad countdown are checked after the wait, so they count as they stand then. On
// the own ad screen this runs 0.2 seconds into a five-second countdown: the close button is left
// off, and DelayOnMyAds enables it at the end. A missing button ends the routine and leaves the
// later ones as they are.
Routine ZelHitHelper::DelayOnBtPanelHitEnabled(float myTime) {
    co_await Wait{myTime};
    Engine& e = engine();
    for (const char* button : {objects::btPanel, objects::btLevel, objects::btScore})
        if (!setPartEnabled<ZelHitHelper>(e, button, true, Missing::ends)) co_return;
    // A locked Night level keeps the start button inert; the own ad countdown keeps its close.
    if (!nightLockHolds(e.prefs(), values::none) && !setPartEnabled<ZelHitHelper>(e, objects::btStart, true, Missing::ends)) co_return;
    if (!ownAdCountdownRunning(e) && !setPartEnabled<ZelHitHelper>(e, objects::btCloseAds, true, Missing::ends)) co_return;
    setPartEnabled<ZelHitHelper>(e, objects::btClose, true, Missing::ends);
}

// Runs on a delay from greetOnBegin, so a missing object only costs the sound.
void ZelHitHelper::playMySound() {
    playSound(engine(), "onBeginBub", Missing::skips);
}

}  // namespace pd
