#pragma once
// The one way game code reaches a named scene object's part. Every step says in one word what a
// missing object (or material) does: `Missing::skips` leaves the step undone and the operation
// goes on; `Missing::ends` ends the operation there: the step returns false and its caller
// returns at once (an operation's last step has nothing left to end, and its result goes unread).
#include <string>

#include "platform/engine/engine.h"

namespace pd {

enum class Missing { skips, ends };

// The component T of the active object `name`; nullptr when either is missing.
template <class T>
T* partOf(Engine& engine, const std::string& name) {
    return engine.scene().findComponent<T>(name);
}

// Hands the part to `change` when there is one. Whether the operation goes on.
template <class T, class F>
bool withPart(Engine& engine, const std::string& name, Missing ifMissing, F change) {
    T* part = partOf<T>(engine, name);
    if (!part) return ifMissing == Missing::skips;
    change(*part);
    return true;
}

// The chores of the game's steps, each whether the operation goes on.
bool setFace(Engine& engine, const std::string& faceObject, const std::string& materialPath, Missing ifMissing);
bool setText(Engine& engine, const std::string& label, const std::string& text, Missing ifMissing);
bool setVisible(Engine& engine, const std::string& name, bool visible, Missing ifMissing);
bool fireTrigger(Engine& engine, const std::string& name, const char* trigger, Missing ifMissing);
// At the game's volume, and only while sound is on.
bool playSound(Engine& engine, const std::string& name, Missing ifMissing);
// Enables or disables the behaviour T (a button's press handler) of the object `name`.
template <class T>
bool setPartEnabled(Engine& engine, const std::string& name, bool enabled, Missing ifMissing) {
    return withPart<T>(engine, name, ifMissing, [enabled](T& part) { part.setEnabled(enabled); });
}

}  // namespace pd
