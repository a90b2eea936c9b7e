#pragma once
// Prepares the single scene at every start of the app: fresh start or resume of a paused game,
// the settled settings, the arena, the level and the first screen.
#include "platform/engine/engine.h"

namespace pd {

class ZelCreateScene : public Behaviour {
public:
    int bubbles_are_present = 0;  // a scene setting, mirrored into the store
    int bubbles_are_present_old = 0;
    ObjectRef SpherePound;
    ObjectRef SphereZero;
    Vec3 locationOfCenterOfArena{};
    int CountOfCirle = 0;
    ObjectRef partOfArena;

    void start() override;
    void fixedUpdate() override;
    void myTema();

    // Arena builders (fly/).
    void myCenter(GameObject* go);
    void myKupol(GameObject* go);
    void myCapsule(GameObject* go);
};

}  // namespace pd
