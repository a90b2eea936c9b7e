#pragma once
// Lays the screens out for the screen the game runs on: the run screen's numbers and pause
// button off the arena (in bands above and below it when the phone stands, at its sides when
// it lies), inside the part of the screen no notch covers; the begin screen's last row closed
// up round the buttons it shows; the diagnostic label drawn only when asked for.
#include <array>
#include <optional>

#include "platform/engine/engine.h"

namespace pd {

class ZelScreenLayout : public Behaviour {
public:
    void start() override;
    void update() override;

private:
    // What the places depend on.
    struct Placement {
        int width, height;
        SafeInsets insets;
        Vec3 camera;
        bool operator==(const Placement&) const = default;
    };
    void closeUpLastRow();
    // False when the arena is not built yet.
    bool placeRunScreen();
    std::array<ObjectRef, 7> runScreen_;  // the parts of the run screen the layout places
    std::optional<Placement> placedFor_;
};

// Shows its label while a condition holds: "panelTakesTap" (the play panel takes a tap on the
// label's screen) or "nightLocked" (the Night level cannot be started).
class ZelHintLabel : public Behaviour {
public:
    enum class When { PanelTakesTap, NightLocked };
    When when = When::PanelTakesTap;
    void update() override;
};

}  // namespace pd
