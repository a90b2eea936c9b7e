/*
 * Brings the one scene into a playable state at startup and later keeps one counter in step with
 * the store. start() first writes the game's counters, either fresh or from the pause snapshot,
 * then fills in missing settings, and only after that paints faces, builds the arena and applies
 * the level, since those steps read what was written. The store is the shared state: other
 * behaviours pick up the status, level and counters from it by key. Most steps give up quietly
 * when an object is missing, which skips everything after them.
 */
#include "screens/zel_create_scene.h"

#include "bubbles/zel_level_setting.h"
#include "fly/zel_trans_form_change.h"
#include "screens/face_materials.h"
#include "screens/night_lock.h"
#include "screens/zel_hit_helper.h"
#include "state/game_rules.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

namespace {

// A missing key reads as False, so the very first launch counts as fresh. Neither writer below
// touches this key, so start() and myTema() take the same branch.
bool isFreshStart(Prefs& prefs) { return prefs.getString(keys::paused, values::False) == values::False; }

void writeFreshGame(Prefs& p) {
    p.setInt(keys::count_bubble, 0);
    p.setString(keys::CurrentBubbleType, values::Bubble);
    p.setInt(keys::timeCount, kGameSeconds);
    p.setInt(keys::bubbles_are_present, kFirstWave);
    p.setString(keys::game_status, states::onBegin);
    p.setInt(keys::time_for_play, kGameSeconds);
    p.setString(keys::first_run, values::yes);
    p.setString(keys::sostoyanie_bubs_arr, "");
}

// The counters the pause saved come back; the bubble snapshot itself is read by the restore.
void writeResumedGame(Prefs& p) {
    // Copies the sostoyanie_ values over the live ones. A counter missing from the snapshot falls
    // back to its fresh-game number: no bubbles counted, full time, first wave.
    p.setInt(keys::count_bubble, p.getInt(keys::sostoyanie_count_bubble, 0));
    p.setString(keys::CurrentBubbleType, p.getString(keys::sostoyanie_CurrentBubbleType, "Booble"));
    p.setInt(keys::timeCount, p.getInt(keys::sostoyanie_timeCount, kGameSeconds));
    p.setInt(keys::bubbles_are_present, p.getInt(keys::sostoyanie_bubbles_are_present, kFirstWave));
    p.setString(keys::game_status, states::onPause);
    p.setInt(keys::time_for_play, p.getInt(keys::sostoyanie_time_for_play, kGameSeconds));
    p.setString(keys::first_run, values::no);
}

// A setting gets its real default only when the marker default comes back.
void settle(Prefs& p, const char* key, const char* marker, const char* value) {
    // The marker comes back when the key is absent or holds the marker itself. With no level
    // stored, none is read and Day is written; a stored Night is left as it is.
    if (p.getString(key, marker) == marker) p.setString(key, value);
}

void settleSettings(Prefs& p) {
    settle(p, keys::SoundOnOff, values::On, values::On);
    settle(p, keys::ClickedOnAds, values::none, values::no);
    settle(p, keys::myLevelName, values::none, values::Day);
}

void wakeTemplateObjects(Engine& engine) {
    // The true argument brings in inactive objects as well, which are the ones that need waking.
    // The match is on part of the name, so a new object with "Bubble" anywhere in its name is
    // switched on here too.
    for (GameObject* o : engine.scene().all(true)) {
        const std::string& n = o->name();
        for (const char* part : {"Labels", "ZelFlyBase", "Bubble"})
            if (n.find(part) != std::string::npos) o->setActive(true);
    }
}

// Night darkens the scene: the info text turns white and the sun goes out.
bool writeLightDiagnostics(Engine& engine) {
    auto* info = partOf<TextLabel>(engine, objects::txtAdsInfo);
    auto* sun = partOf<Light>(engine, objects::directionalLight);
    // Both objects are checked before either is changed, so text colour and sun never disagree.
    if (!info || !sun) return false;
    bool night = engine.prefs().getString(keys::myLevelName, values::none) == values::Night;
    info->color = night ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
    sun->setEnabled(!night);
    info->text = std::string("Directional Light.enabled = ") + (sun->enabled() ? "True" : "False");
    return true;
}

}  // namespace

void ZelCreateScene::start() {
    Engine& e = engine();
    Prefs& prefs = e.prefs();
    e.setTimeScale(1);
    // Taken before the first physics step, so fixedUpdate() does not overwrite the wave size just
    // stored until the field really changes.
    bubbles_are_present_old = bubbles_are_present;
    e.setRunInBackground(false);
    SpherePound = e.scene().find(objects::SpherePound);
    SphereZero = e.scene().find(objects::SphereZero);
    if (isFreshStart(prefs)) writeFreshGame(prefs);
    else writeResumedGame(prefs);
    settleSettings(prefs);
    applyStartButtonLock(e);
    // Must follow settleSettings(), since the face is chosen from the stored sound setting.
    if (!setFace(e, objects::btSoundCapture, soundFace(prefs), Missing::ends)) return;
    // The browser cannot close its page, so the web build shows no close face.
    if (!setVisible(e, objects::btCloseCapture, !e.isWebBuild(), Missing::ends)) return;
    myTema();
    auto* level = mainCameraLevelSetting(e);
    if (!level) return;
    level->setLevelTo(prefs.getString(keys::myLevelName, values::Day));
    wakeTemplateObjects(e);
    if (!writeLightDiagnostics(e)) return;
    if (auto* watch = partOf<ZelTransFormChange>(e, "Canvas")) watch->ForceCheckRotation();
}

void ZelCreateScene::myTema() {
    Engine& e = engine();
    GameObject* zero = e.scene().find(objects::SphereZero);
    if (!zero) return;
    // The builders take only an object, so the circle count and the centre are set in members
    // before the calls. The count is 1 for myCenter() and 3 from the first myKupol() on; the
    // centre moves to SpherePound before the second dome. Reordering these lines changes what a
    // builder finds there.
    CountOfCirle = 1;
    locationOfCenterOfArena = zero->transform().position();
    myCenter(SphereZero.get());
    CountOfCirle = 3;
    myKupol(SphereZero.get());
    if (!SpherePound) return;
    locationOfCenterOfArena = SpherePound->transform().position();
    myKupol(SpherePound.get());
    myCapsule(SphereZero.get());
    std::string first = states::onPause;
    if (isFreshStart(e.prefs())) {
        GameObject* begin = e.scene().find(states::onBegin);
        if (!begin) return;
        // Shifts the begin screen 200 units along local x before the screen manager is asked for
        // it. A resumed game skips this and opens on the pause screen.
        begin->transform().translateLocal({-200, 0, 0});
        first = states::onBegin;
    }
    if (auto* panel = partOf<ZelHitHelper>(e, objects::btPanel)) panel->myScreenManager(first);
}

void ZelCreateScene::fixedUpdate() {
    // Compares with the last mirrored value, so the store is written once per change and not on
    // every physics step.
    if (bubbles_are_present == bubbles_are_present_old) return;
    engine().prefs().setInt(keys::bubbles_are_present, bubbles_are_present);
    bubbles_are_present_old = bubbles_are_present;
}

}  // namespace pd
