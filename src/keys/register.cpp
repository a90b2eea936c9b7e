/*
 * Registers the maker that attaches a ZelKeyHelper to an object whose assets name one.
 */
#include "game/game.h"
#include "keys/zel_key_helper.h"

namespace pd::game {

void registerKeyBehaviours(ComponentRegistry& r) {
    r["ZelKeyHelper"] = [](GameObject& o, const AssetNode&, Engine&) { o.addComponent<ZelKeyHelper>(); };
}

}  // namespace pd::game
