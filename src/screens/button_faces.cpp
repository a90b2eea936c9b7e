// Faces return to their normal pictures after a press, and the hidden ten-press unlock of the
// start button.
#include "screens/night_lock.h"
#include "screens/scene_access.h"
#include "screens/ui_names.h"
#include "screens/zel_hit_helper.h"
#include "state/keys.h"

namespace pd {

Routine ZelHitHelper::DelayBtnColorRepaint(float myTime) {
    co_await Wait{myTime};
    Engine& e = engine();
    static const std::pair<const char*, const char*> normalFaces[] = {
        {ui::btScoreCapture, faces::score}, {ui::btStartCapture, faces::start},
        {ui::btLevelCapture, faces::level}, {ui::btCloseCapture, faces::close},
        {ui::btBack, faces::back},          {ui::btCloseAds, faces::close},
        {ui::btPause, faces::pause},        {ui::btResume, faces::resume},
    };
    for (auto [face, material] : normalFaces)
        if (!setFace(e, face, material)) co_return;
    applyStartButtonLock(e);
    if (!setFace(e, ui::btSoundCapture, soundFace(e.prefs()))) co_return;
    setFace(e, ui::btPlayMore, faces::start);
}

// Ten sound presses in a row open the start button once, until the next repaint locks it again.
Routine ZelHitHelper::DelayCheat(std::string cheat_name) {
    co_await Wait{2.5};
    Engine& e = engine();
    if (e.prefs().getInt(keys::cheat_night_level, 0) != 10 || cheat_name != keys::cheat_night_level) co_return;
    openStartButton(e);
}

}  // namespace pd
