/*
 * Finds a named object's component, changes one property of it and reports whether that worked. A
 * failed lookup changes nothing, so callers can chain these steps and stop at the first false.
 */
#include "screens/scene_access.h"

#include "screens/face_materials.h"
#include "screens/zel_hit_helper.h"
#include "state/keys.h"

namespace pd {

bool setFace(Engine& engine, const std::string& faceObject, const std::string& materialPath) {
    auto* r = engine.scene().findComponent<Renderer>(faceObject);
    const Material* m = engine.resources().material(materialPath);
    // Both lookups come before the write, so a missing material leaves the button with its old
    // face.
    if (!r || !m) return false;
    r->material = m;
    return true;
}

bool setText(Engine& engine, const std::string& label, const std::string& text) {
    auto* t = engine.scene().findComponent<TextLabel>(label);
    if (!t) return false;
    t->text = text;
    return true;
}

bool setRendererVisible(Engine& engine, const std::string& name, bool visible) {
    auto* r = engine.scene().findComponent<Renderer>(name);
    if (!r) return false;
    r->setVisible(visible);
    return true;
}

bool setHandlerEnabled(Engine& engine, const std::string& button, bool enabled) {
    auto* h = engine.scene().findComponent<ZelHitHelper>(button);
    if (!h) return false;
    h->setEnabled(enabled);
    return true;
}

const char* soundFace(Prefs& prefs) { return soundIsOn(prefs) ? faces::sound : faces::mute; }

}  // namespace pd
