#pragma once
// Watching the level's best run from the high-score screen: the kept replay plays in an engine
// of its own, on a store in memory, and is drawn in place of the field under a row of controls
// (speed, skip, back). The player's store and scene are left as they were.
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "game/replay_player.h"

namespace pd {

class ZelBestRunWatch : public Behaviour {
public:
    static constexpr const char* kOverlay = "bestRunWatch";
    // The controller of the scene, found among inactive objects too; null when missing.
    static ZelBestRunWatch* of(Engine& engine);

    void update() override;
    void onDestroy() override { stop(); }

    void open();
    void nextSpeed();
    void skip();
    void back();
    bool watching() const { return player_ != nullptr; }
    int speed() const { return speed_; }
    ReplayPlayer* player() { return player_.get(); }

private:
    void stop();

    std::unique_ptr<ReplayPlayer> player_;
    int speed_ = 1;
    double lastRealTime_ = 0;
};

// The watch button and the controls: each press goes to the scene's watch.
class ZelWatchButton : public Behaviour {
public:
    bool handlesPress() const override { return true; }
    void onPointerDown(const PressEvent&) override;
};

}  // namespace pd
