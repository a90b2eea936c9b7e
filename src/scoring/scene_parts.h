#pragma once
// Scene parts the scoring code expects. A missing one ends the operation that needed it at that
// step: the lookups throw MissingPart and each operation catches it at its entry.
#include <string>

#include "platform/engine/engine.h"

namespace pd {

class ZelAdsHelper;
class ZelHitHelper;

struct MissingPart {
    std::string name;
};

Renderer& rendererOf(Engine& engine, const std::string& name);
TextLabel& labelOf(Engine& engine, const std::string& name);
SoundSource& soundOf(Engine& engine, const std::string& name);
ZelHitHelper& hitHelperOf(Engine& engine, const std::string& name);
// The record place a result lands in: 1 to 3 by its wreath band, 4 below them.
int recordPlaceFor(int result);
// The ad wrapper always lives on "cubeAds".
ZelAdsHelper& adsWrapper(Engine& engine);

}  // namespace pd
