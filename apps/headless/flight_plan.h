#pragma once
// What the headless players see of the field and how they foresee a flight: the fly's coast
// under drag, friction, the speed limit and the dome's wall, its heading turning to the arena's
// centre, and the pushes a plan gives it on the way.
#include <vector>

#include "headless/driver.h"

namespace pd {

struct Disc {
    float x, z, radius;
    float growth;  // radius gained per second
};

// One frame of the field, in the frame of the fly-and-bubbles arena (its centre at 0, 0).
struct FieldView {
    double time = 0;
    float x = 0, z = 0, vx = 0, vz = 0;  // the fly and the capsule's speed
    float facingX = 0, facingZ = 1;      // the body's own -x axis, which the steering turns to the centre
    std::vector<Disc> bubbles;
};

// The physics figures of the capsule, the fly and the dome, read from the scene.
struct FlightModel {
    float dt = 0.02f;
    float pushSpeed = 0;     // the speed one push adds
    float pushOffset = 0;    // radians from the body's facing to the push, positive toward +x from +z
    float drag = 0, brake = 0, maxSpeed = 0;
    float wall = 1e9f;       // how far from the centre the capsule's middle can go
    float flyRadius = 0;
    float turn = 1;          // share of the way to the centre heading the body turns per step
};

// Reads the field and the model from the live scene; false while there is no fly.
bool readField(GameDriver& driver, FieldView& view, FlightModel& model);

// A plan: pushes at the given physics steps from now (at most two), then a coast.
struct Plan {
    int firstPush = -1, secondPush = -1;  // -1: none
};

class FlightPlanner {
public:
    // Pushes are never closer together than `minGapSteps`; the first may come no earlier than
    // `leadSteps` from the view's moment.
    FlightPlanner(int minGapSteps, int leadSteps) : minGap_(minGapSteps), lead_(leadSteps) {}
    // Steps from the view's moment until the plan carries the fly into a bubble; -1 when it does
    // not within the horizon.
    int stepsToHit(const FieldView& view, const FlightModel& model, Plan plan, int horizon) const;
    // The plan that reaches a bubble soonest, and its steps; firstPush -1 when coasting is best.
    std::pair<Plan, int> best(const FieldView& view, const FlightModel& model) const;

    static constexpr int kHorizonSteps = 150;

private:
    int minGap_, lead_;
};

}  // namespace pd
