#pragma once
// On "Canvas": watches the screen turn, moves the camera to the viewpoint of the orientation,
// records it and hides the banner in landscape.
#include "platform/engine/engine.h"

namespace pd {

class ZelTransFormChange : public Behaviour {
public:
    Mat4 old_matrix;

    void start() override;
    void update() override;
    void ForceCheckRotation();

private:
    // Places the camera for the canvas's orientation and records it; true in landscape.
    bool applyOrientation();
};

}  // namespace pd
