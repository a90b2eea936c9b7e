#include "screens/night_lock.h"

#include "screens/scene_access.h"
#include "screens/ui_names.h"
#include "screens/zel_hit_helper.h"
#include "state/keys.h"

namespace pd {

bool nightLockHolds(Prefs& prefs, const char* levelDefault) {
    if (prefs.getString(keys::myLevelName, levelDefault) == values::Day) return false;
    bool thirdPlaceAndAdClick =
        prefs.getString(keys::ClickedOnAds, values::no) == values::yes &&
        prefs.getInt(keys::high(values::Day, keys::suffix::placeDoneCount(3)), 0) > 0;
    if (thirdPlaceAndAdClick) return false;
    return prefs.getInt(keys::high(values::Day, keys::suffix::placeDoneCount(1)), 0) <= 0;
}

void applyStartButtonLock(Engine& engine) {
    GameObject* start = engine.scene().find(ui::btStart);
    auto* handler = start ? start->get<ZelHitHelper>() : nullptr;
    auto* click = start ? start->get<SoundSource>() : nullptr;
    if (!handler || !click) return;
    handler->setEnabled(true);
    click->setEnabled(true);
    if (!setFace(engine, ui::btStartCapture, faces::start)) return;
    if (!nightLockHolds(engine.prefs(), values::none)) return;
    if (!setFace(engine, ui::btStartCapture, faces::start_disabled)) return;
    handler->setEnabled(false);
    click->setEnabled(false);
}

}  // namespace pd
