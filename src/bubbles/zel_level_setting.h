#pragma once
// On the main camera: applies the level, grows the fixed bubbles while the latch is set, and
// switches the fly body's collider back on after a wave has spawned.
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace pd {

class ZelLevelSetting : public Behaviour {
public:
    ObjectRef SpherePound;
    ObjectRef btPanel;
    std::vector<ObjectRef> respawns;
    int bubbles_are_present = 0;
    bool zaschelka_fix_move = false;
    RoutineHandle myDelayBuratosColliderEnable;

    void fixedUpdate() override;
    void setLevelTo(const std::string& myLevelName);
    void Set_zaschelka_fix_move(bool b);
    void SetBuratosCollider();

private:
    Routine DelayBuratosColliderEnable();
};

// The level setting lives on the main camera; nullptr when either is missing.
ZelLevelSetting* mainCameraLevelSetting(Engine& engine);

}  // namespace pd
