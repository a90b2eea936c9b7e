/*
 * Builds a JSON snapshot of one object from its name, active state and transform, then adds fields
 * for the components it has.
 */
#include "platform/scene/describe_object.h"

#include "platform/resources/resources.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"

namespace pd {

Json describeObject(GameObject& o) {
    Json j;
    j["name"] = o.name();
    j["active"] = o.activeInHierarchy();
    // Position is the world one but scale is the object's own, so scaling by a parent does not
    // show here.
    Vec3 p = o.transform().position(), s = o.transform().localScale();
    j["position"] = Json::array({p.x, p.y, p.z});
    j["scale"] = Json::array({s.x, s.y, s.z});
    if (auto* t = o.get<TextLabel>()) {
        j["text"] = t->text;
        j["color"] = Json::array({t->color.r, t->color.g, t->color.b, t->color.a});
    }
    if (auto* r = o.get<Renderer>()) {
        j["visible"] = r->visible();
        j["material"] = r->material ? Json(r->material->path) : Json();
    }
    // The first behaviour that handles presses decides both fields; without one the keys are left
    // out.
    for (Behaviour* b : o.getAll<Behaviour>())
        if (b->handlesPress()) {
            j["enabled"] = b->enabled();
            j["pressable"] = b->activeAndEnabled();
            break;
        }
    return j;
}

}  // namespace pd
