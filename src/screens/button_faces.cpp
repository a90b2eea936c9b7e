// Faces return to their normal pictures after a press, and the hidden ten-press unlock of the
// start button.
#include "screens/face_materials.h"
#include "screens/night_lock.h"
#include "screens/zel_hit_helper.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

Routine ZelHitHelper::DelayBtnColorRepaint(float myTime) {
    co_await Wait{myTime};
    Engine& e = engine();
    static const std::pair<const char*, const char*> normalFaces[] = {
        {objects::btScoreCapture, faces::score}, {objects::btStartCapture, faces::start},
        {objects::btLevelCapture, faces::level}, {objects::btCloseCapture, faces::close},
        {objects::btBack, faces::back},           {objects::btCloseAds, faces::close},
        {objects::btPause, faces::pause},         {objects::btResume, faces::resume},
    };
    for (auto [face, material] : normalFaces)
        if (!setFace(e, face, material, Missing::ends)) co_return;
    applyStartButtonLock(e);
    if (!setFace(e, objects::btSoundCapture, soundFace(e.prefs()), Missing::ends)) co_return;
    setFace(e, objects::btPlayMore, faces::start, Missing::ends);
}

// Ten sound presses in a row open the start button once, until the next repaint locks it again.
Routine ZelHitHelper::DelayCheat(std::string cheat_name) {
    co_await Wait{2.5};
    Engine& e = engine();
    if (e.prefs().getInt(keys::cheat_night_level, 0) != 10 || cheat_name != keys::cheat_night_level) co_return;
    openStartButton(e);
}

}  // namespace pd
