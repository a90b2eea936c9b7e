#include "fly/zel_fly_helper.h"
#include "fly/zel_trans_form_change.h"
#include "fly/zel_wing_helper.h"
#include "fly/zeltxt_s_helper.h"
#include "game/game.h"

namespace pd::game {

void registerFlyBehaviours(ComponentRegistry& r) {
    r["ZelFlyHelper"] = [](GameObject& o, const AssetNode&, Engine&) { o.addComponent<ZelFlyHelper>(); };
    // The hinge points are found by name at the wing's first physics step.
    r["ZelWingHelper"] = [](GameObject& o, const AssetNode&, Engine&) { o.addComponent<ZelWingHelper>(); };
    r["ZelTransFormChange"] = [](GameObject& o, const AssetNode&, Engine&) {
        o.addComponent<ZelTransFormChange>();
    };
    // The swing's three fields are scene settings.
    r["ZeltxtSHelper"] = [](GameObject& o, const AssetNode& n, Engine&) {
        auto& s = o.addComponent<ZeltxtSHelper>();
        s.speed = n.num("speed", s.speed);
        s.amp = n.num("amp", s.amp);
        s.offset = n.num("offset", s.offset);
    };
}

}  // namespace pd::game
