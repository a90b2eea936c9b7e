#pragma once
// Plays a replay in an engine of its own, on a store in memory, event by event on the replay's
// own clock: all at once for a check, or a little each frame for someone watching.
#include <memory>

#include "game/game_session.h"
#include "platform/replay/replay.h"

namespace pd {

class ReplayPlayer {
public:
    // Boots the first run of the app as the replay began it; throws AssetError on a broken asset.
    // `language` is the words on screen (platform/text), the watching player's own.
    ReplayPlayer(Replay replay, std::string assetsDir, std::string language = "");

    Engine& engine() { return session_.engine(); }
    const Replay& replay() const { return replay_; }
    bool finished() const { return next_ >= replay_.events.size(); }
    // Plays the events that fall within `seconds` more of the replay's clock.
    void advance(double seconds);
    // Plays every event before `event` at once.
    void playUntil(size_t event);
    void playToEnd() { playUntil(replay_.events.size()); }
    long framesPlayed() const { return frames_; }
    long pressesPlayed() const { return presses_; }

private:
    // Plays one frame of the current run of frames, or the whole of any other event.
    void playOne();
    double nextLength() const;

    Replay replay_;
    GameSession session_;
    size_t next_ = 0;
    int framesIntoEvent_ = 0;
    double budget_ = 0;
    long frames_ = 0, presses_ = 0;
};

}  // namespace pd
