#pragma once
// What the player should feel and hear of the game beyond its picture: a pulse of the phone on
// a pop and a longer one at the game over (only while sound is on, as the sounds are), and a
// line for a screen reader whenever a screen comes.
#include <string>

#include "platform/engine/engine.h"

namespace pd {

struct Cues {
    int vibrationMs = 0;       // 0: no pulse
    std::string announcement;  // empty: no new screen
};

class CueWatch {
public:
    static constexpr int kPopMs = 25;
    static constexpr int kGameOverMs = 400;
    // What happened since the last look (the first look announces the screen that is up).
    Cues look(Engine& engine);

private:
    std::string screen_;
    int popped_ = 0;
    bool seen_ = false;
};

// The words a screen reader says for the screen that is up: its title and what it shows.
std::string announcementFor(Engine& engine, const std::string& screen);

}  // namespace pd
