/*
 * Maps the behaviour names used in scene assets to factories that attach the screen behaviours.
 * Some need no settings and ignore their node; the others read theirs from it, the bubble counter
 * falling back to 0.
 */
#include "game/game.h"
#include "screens/zel_create_scene.h"
#include "screens/zel_hit_helper.h"
#include "screens/zel_screen_layout.h"

namespace pd::game {

void registerScreenBehaviours(ComponentRegistry& r) {
    r["ZelHitHelper"] = [](GameObject& o, const AssetNode&, Engine&) { o.addComponent<ZelHitHelper>(); };
    r["ZelCreateScene"] = [](GameObject& o, const AssetNode& n, Engine&) {
        // The counter is a scene setting; the start hook mirrors it into the store.
        o.addComponent<ZelCreateScene>().bubbles_are_present = n.integer("bubbles_are_present", 0);
    };
    r["ZelScreenLayout"] = [](GameObject& o, const AssetNode&, Engine&) { o.addComponent<ZelScreenLayout>(); };
    r["ZelHintLabel"] = [](GameObject& o, const AssetNode& n, Engine&) {
        std::string when = n.str("when");
        // An unknown word is reported before the label is added. The choice below relies on this
        // test, since it takes everything but "nightLocked" as panelTakesTap.
        if (when != "panelTakesTap" && when != "nightLocked") n.fail("when", "is panelTakesTap or nightLocked");
        o.addComponent<ZelHintLabel>().when =
            when == "nightLocked" ? ZelHintLabel::When::NightLocked : ZelHintLabel::When::PanelTakesTap;
    };
}

}  // namespace pd::game
