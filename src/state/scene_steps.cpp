/*
 * Changes one part of a named scene object per call. The steps go through withPart, so a missing
 * object or component is answered the same way: true under Missing::skips, false under
 * Missing::ends.
 */
#include "state/scene_steps.h"

#include "state/sound_setting.h"

namespace pd {

bool setFace(Engine& engine, const std::string& faceObject, const std::string& materialPath, Missing ifMissing) {
    const Material* m = engine.resources().material(materialPath);
    // The material is looked up before the object, so an unknown path leaves the face as it was.
    if (!m) return ifMissing == Missing::skips;
    return withPart<Renderer>(engine, faceObject, ifMissing, [m](Renderer& r) { r.material = m; });
}

bool setText(Engine& engine, const std::string& label, const std::string& text, Missing ifMissing) {
    return withPart<TextLabel>(engine, label, ifMissing, [&text](TextLabel& t) { t.text = text; });
}

bool setVisible(Engine& engine, const std::string& name, bool visible, Missing ifMissing) {
    return withPart<Renderer>(engine, name, ifMissing, [visible](Renderer& r) { r.setVisible(visible); });
}

bool fireTrigger(Engine& engine, const std::string& name, const char* trigger, Missing ifMissing) {
    return withPart<Animator>(engine, name, ifMissing, [trigger](Animator& a) { a.setTrigger(trigger); });
}

// Sound being off does not count as missing: the source stays silent and the step still returns
// true.
bool playSound(Engine& engine, const std::string& name, Missing ifMissing) {
    Prefs& prefs = engine.prefs();
    return withPart<SoundSource>(engine, name, ifMissing, [&prefs](SoundSource& s) { playGameSound(prefs, &s); });
}

}  // namespace pd
