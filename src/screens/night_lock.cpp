/*
 * Decides from the stored Day results whether the chosen level may be started, and makes the start
 * button agree. The button is first opened and then closed again if the lock holds, so the outcome
 * does not depend on its earlier state.
 */
#include "screens/night_lock.h"

#include "screens/face_materials.h"
#include "screens/zel_hit_helper.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

bool nightLockHolds(Prefs& prefs, const char* levelDefault) {
    // Only Day itself is exempt, so a missing level name read with the default "none" is held to
    // the lock as well.
    if (prefs.getString(keys::myLevelName, levelDefault) == values::Day) return false;
    bool thirdPlaceAndAdClick =
        prefs.getString(keys::ClickedOnAds, values::no) == values::yes &&
        prefs.getInt(keys::high(values::Day, keys::suffix::placeDoneCount(3)), 0) > 0;
    if (thirdPlaceAndAdClick) return false;
    return prefs.getInt(keys::high(values::Day, keys::suffix::placeDoneCount(1)), 0) <= 0;
}

namespace {

struct StartButton {
    ZelHitHelper* handler;
    SoundSource* click;
};

StartButton startButton(Engine& engine) {
    GameObject* start = engine.scene().find(objects::btStart);
    if (!start) return {nullptr, nullptr};
    return {start->get<ZelHitHelper>(), start->get<SoundSource>()};
}

}  // namespace

bool openStartButton(Engine& engine) {
    StartButton b = startButton(engine);
    if (!b.handler || !b.click) return false;
    b.handler->setEnabled(true);
    b.click->setEnabled(true);
    return setFace(engine, objects::btStartCapture, faces::start, Missing::ends);
}

void applyStartButtonLock(Engine& engine) {
    // Success here means the handler and the click sound were both found, which is why the
    // pointers fetched below go unchecked.
    if (!openStartButton(engine)) return;
    if (!nightLockHolds(engine.prefs(), values::none)) return;
    if (!setFace(engine, objects::btStartCapture, faces::start_disabled, Missing::ends)) return;
    StartButton b = startButton(engine);
    b.handler->setEnabled(false);
    b.click->setEnabled(false);
}

}  // namespace pd
