#pragma once
// When the window's next frame is due: the display's rate while the scene moves, less often
// while nothing but the water does. The swap interval cannot be trusted to throttle (under Xvfb
// it does not at all), so the loop waits out each frame itself.
#include <algorithm>

#include "gl/gl_renderer.h"

namespace pd::desktop {

class FramePacer {
public:

    explicit FramePacer(double displayHz) : period_(1.0 / (displayHz > 0 ? displayHz : 60)) {}

    // The due time of the next frame, for a frame that began at `now`.
    double next(double now, bool sceneMoved) {
        double step = sceneMoved ? period_ : render::kStillPictureFrames * period_;
        // A late frame does not make the ones after it hurry to catch up; an early one (a press
        // cut the wait short) sets the beat from itself.
        due_ = std::max(std::min(due_, now) + step, now);
        return due_;
    }

private:
    double period_;
    double due_ = 0;
};

}  // namespace pd::desktop
