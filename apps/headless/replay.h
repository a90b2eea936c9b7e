#pragma once
// Recording a driver's session as a replay, and playing a replay back headless to check that it
// comes to the same end state. The format is in docs/replay.md.
#include <string>
#include <vector>

#include "headless/driver.h"
#include "platform/replay/replay.h"

namespace pd {

// Records everything a driver does, from the first run it sees to the driver's end.
class ReplayRecorder : public DriverTape {
public:
    void boot(const SessionOptions& options, uint64_t seed, const PrefTable& store) override;
    void frames(int n, double frameSeconds) override;
    void press(float x, float y) override;
    void action(InputAction action) override;
    void leave() override { add(ReplayEvent::Kind::Leave); }
    void screen(int width, int height) override;
    void pref(const std::string& key, const PrefValue& value) override;
    void houseAds(double delay, double fill) override;
    void close(GameDriver& driver) override;
    const Replay& replay() const { return replay_; }
    bool closed() const { return replay_.hasEnd; }

private:
    ReplayEvent& add(ReplayEvent::Kind kind);
    Replay replay_;
    bool started_ = false;
};

struct ReplayCheck {
    std::vector<std::string> differences;  // empty when the end state is the recorded one
    long frames = 0, presses = 0;
    bool same() const { return differences.empty(); }
};

// Plays a replay on a fresh store in memory and compares the end state with the recorded one.
ReplayCheck playReplay(const Replay& replay, const std::string& assetsDir = defaultAssetsDir());

}  // namespace pd
