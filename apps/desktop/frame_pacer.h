#pragma once
// When the window's next frame is due: the display's rate while the scene moves, half of it
// while nothing but the water does. The swap interval cannot be trusted to throttle (under Xvfb
// it does not at all), so the loop waits out each frame itself.
#include <algorithm>

namespace pd::desktop {

class FramePacer {
public:
    explicit FramePacer(double displayHz) : period_(1.0 / (displayHz > 0 ? displayHz : 60)) {}

    // The due time of the next frame, for a frame that began at `now`.
    double next(double now, bool sceneMoved) {
        double step = sceneMoved ? period_ : 2 * period_;
        // A late frame does not make the ones after it hurry to catch up.
        due_ = std::max(due_ + step, now);
        return due_;
    }

private:
    double period_;
    double due_ = 0;
};

}  // namespace pd::desktop
