/*
 * Registers a factory for each bubble behaviour under its class name; the asset node and engine
 * passed in are not used.
 */
#include "bubbles/zel_bubble_helper.h"
#include "bubbles/zel_level_setting.h"
#include "game/game.h"

namespace pd::game {

void registerBubbleBehaviours(ComponentRegistry& r) {
    r["ZelBubbleHelper"] = [](GameObject& o, const AssetNode&, Engine&) { o.addComponent<ZelBubbleHelper>(); };
    r["ZelLevelSetting"] = [](GameObject& o, const AssetNode&, Engine&) { o.addComponent<ZelLevelSetting>(); };
}

}  // namespace pd::game
