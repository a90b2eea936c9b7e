/*
 * Registers the factory that attaches the ad wrapper to an object under its behaviour name.
 */
#include "game/game.h"
#include "scoring/zel_ads_helper.h"

namespace pd::game {

void registerScoringBehaviours(ComponentRegistry& r) {
    r["ZelAdsHelper"] = [](GameObject& o, const AssetNode&, Engine&) { o.addComponent<ZelAdsHelper>(); };
}

}  // namespace pd::game
