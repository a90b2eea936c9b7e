#pragma once
// An engine with an empty scene and a store in memory, for tests of the engine itself.
#include <memory>

#include "platform/engine/engine.h"

namespace pd::testing {

inline std::unique_ptr<Engine> emptyEngine(double dt = 0.02) {
    EngineConfig cfg;
    cfg.prefs = std::make_shared<MemoryPrefsBackend>();
    cfg.loadScene = false;
    cfg.fixedDeltaTime = dt;
    return std::make_unique<Engine>(cfg);
}

}  // namespace pd::testing
