/*
 * Hands a behaviour's routines and delayed calls to the engine's scheduler under its own name, and
 * notes the scene version it rests at.
 */
#include "platform/scene/behaviour.h"

#include "platform/engine/engine.h"

namespace pd {

RoutineHandle Behaviour::startRoutine(Routine r) { return engine().scheduler().start(*this, std::move(r)); }

void Behaviour::restUntilSceneChanges() { restingAt_ = engine().scene().structureVersion(); }

void Behaviour::invoke(double seconds, std::function<void()> fn) {
    engine().scheduler().invoke(*this, seconds, std::move(fn));
}

}  // namespace pd
