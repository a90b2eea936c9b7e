// Leaving the app during a game pauses it through the pause button's own press handler.
#include "game/game.h"
#include "screens/zel_hit_helper.h"
#include "state/keys.h"
#include "state/object_names.h"

namespace pd::game {

void pauseOnLeaving(Engine& engine) {
    engine.noteLeaving();
    if (engine.prefs().getString(keys::game_status, values::null) != states::onRun) return;
    GameObject* button = engine.scene().find(objects::btPause);
    auto* handler = button ? button->get<ZelHitHelper>() : nullptr;
    std::optional<Vec3> at = button ? engine.screenPointOf(*button) : std::nullopt;
    if (!handler || !handler->activeAndEnabled() || !at) return;
    // Straight to the button, not through the screen, so a banner over it cannot take the
    // press; the snapshot is written before this returns.
    handler->onPointerDown(engine.pressAt(at->x, at->y));
}

}  // namespace pd::game
