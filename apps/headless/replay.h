#pragma once
// Replays: a run of the game kept as a small text file (its seed, the store it started on, every
// frame time and every press with its screen point) and played back headless to the same end
// state. The format is in docs/replay.md.
#include <iosfwd>
#include <string>
#include <vector>

#include "headless/driver.h"

namespace pd {

struct ReplayEvent {
    enum class Kind { Frames, Press, Action, Leave, Restart, Screen, Pref, HouseAds };
    Kind kind = Kind::Frames;
    int count = 0;          // Frames: how many frames of `seconds` each
    double seconds = 0;
    float x = 0, y = 0;     // Press: the screen point
    InputAction action = InputAction::Confirm;  // Action: a key's or a pad button's meaning
    int width = 0, height = 0;  // Screen
    std::string key;        // Pref
    PrefValue value;
    double delay = 0, fill = 0;  // HouseAds
};

struct Replay {
    uint64_t seed = 1;
    int width = 390, height = 844;
    bool web = false;
    double adsDelay = 1.0, adsFill = 1.0;
    PrefTable startStore;
    std::vector<ReplayEvent> events;
    bool hasEnd = false;
    PrefTable endStore;
    std::string endField;  // the bubble field in the snapshot format a pause writes
};

// The live bubble field written as the pause snapshot would write it.
std::string fieldSnapshot(Engine& engine);

std::string formatReplay(const Replay& replay);
// Throws std::runtime_error naming the line when the text is not a replay.
Replay parseReplay(std::istream& in, const std::string& name);

// Records everything a driver does, from the first run it sees to the driver's end.
class ReplayRecorder : public DriverTape {
public:
    void boot(const DriverOptions& options, uint64_t seed, const PrefTable& store) override;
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
ReplayCheck playReplay(const Replay& replay, const std::string& assetsDir = POPDOME_SOURCE_ASSETS);

}  // namespace pd
