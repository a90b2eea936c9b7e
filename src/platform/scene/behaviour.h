#pragma once
// Behaviours: the game's code on scene objects. Hooks run in the engine's frame order.
#include <functional>
#include <string>

#include "platform/input/input.h"
#include "platform/math/vec.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"
#include "platform/time/routine.h"

namespace pd {

struct PressEvent {
    PressEvent(float atX, float atY, std::optional<RayHit> firstHit = std::nullopt) : x(atX), y(atY), hit(firstHit) {}
    float x, y;  // pixels, origin at the bottom left
    // What the main camera's ray through the point met first, whether or not it takes presses.
    std::optional<RayHit> hit;
};

class Behaviour : public Component {
public:
    virtual void start() {}
    // A behaviour without its own physics-step or every-frame hook says so the first time the
    // engine calls it, and is not called for it again: waves hold hundreds of such behaviours.
    virtual void fixedUpdate() { hasFixedUpdate_ = false; }
    virtual void update() { hasUpdate_ = false; }
    virtual void onTriggerEnter(Collider& /*other*/) {}
    // When its object is destroyed, or the scene ends.
    virtual void onDestroy() {}
    // Objects whose behaviour takes presses stop a press; others let it through.
    virtual bool handlesPress() const { return false; }
    virtual void onPointerDown(const PressEvent&) {}
    // A key or pad action (platform/input); every live behaviour hears it.
    virtual void onAction(InputAction) {}

    bool started() const { return started_; }
    bool activeAndEnabled() const { return enabled() && gameObject().activeInHierarchy(); }
    Engine& engine() const { return gameObject().engine(); }

protected:
    RoutineHandle startRoutine(Routine r);
    // Its physics-step hook has nothing to do until the scene's structure changes (an object
    // made, renamed, activated, deactivated, moved to another parent or removed): until then
    // the engine skips it.
    void restUntilSceneChanges();
    // Delayed invocation on the game clock; dropped if this object goes first.
    void invoke(double seconds, std::function<void()> fn);

private:
    friend class Engine;
    bool started_ = false;
    bool hasFixedUpdate_ = true, hasUpdate_ = true;
    uint64_t restingAt_ = 0;  // the scene's structure version it last rested at; 0 for never
};

}  // namespace pd
