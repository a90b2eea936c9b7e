/*
 * Maps behaviour names to functions that add the matching component to an object; four just add it
 * and ignore the node and the engine.
 */
#include "bestrun/zel_best_run_keeper.h"
#include "bestrun/zel_best_run_watch.h"
#include "bestrun/zel_share_helper.h"
#include "bestrun/zel_turn_place.h"
#include "game/game.h"

namespace pd::game {

void registerBestRunBehaviours(ComponentRegistry& r) {
    r["ZelBestRunKeeper"] = [](GameObject& o, const AssetNode&, Engine&) { o.addComponent<ZelBestRunKeeper>(); };
    r["ZelBestRunWatch"] = [](GameObject& o, const AssetNode&, Engine&) { o.addComponent<ZelBestRunWatch>(); };
    r["ZelWatchButton"] = [](GameObject& o, const AssetNode&, Engine&) { o.addComponent<ZelWatchButton>(); };
    r["ZelShareHelper"] = [](GameObject& o, const AssetNode&, Engine&) { o.addComponent<ZelShareHelper>(); };
    // Alone in reading its node: the two positions are copied into the component right after it is
    // added.
    r["ZelTurnPlace"] = [](GameObject& o, const AssetNode& n, Engine&) {
        auto& place = o.addComponent<ZelTurnPlace>();
        place.portrait = n.vec3("portrait", {});
        place.landscape = n.vec3("landscape", {});
    };
}

}  // namespace pd::game
