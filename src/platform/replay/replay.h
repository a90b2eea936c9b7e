#pragma once
// Replays: a run of the game kept as a small text file (its seed, the store it started on, every
// frame time and every press with its screen point) that plays back to the same end state. The
// format is in docs/replay.md.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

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
    std::string version;   // of the game that recorded it; empty when the file names none
    uint64_t seed = 1;
    int width = 390, height = 844;
    bool web = false;
    double adsDelay = 1.0, adsFill = 1.0;
    PrefTable startStore;
    size_t watchFrom = 0;  // the event a watcher starts to look at; those before play at once
    std::vector<ReplayEvent> events;
    bool hasEnd = false;
    PrefTable endStore;
    std::string endField;  // the bubble field in the snapshot format a pause writes

    // Appends frames, joining them to a run of frames of the same length just before.
    void addFrames(int n, double frameSeconds);
    void addPress(float x, float y);
    void addAction(InputAction action);
    void addLeave() { events.emplace_back().kind = ReplayEvent::Kind::Leave; }
};

std::string formatReplay(const Replay& replay);
// Throws std::runtime_error naming the line when the text is not a replay.
Replay parseReplay(std::istream& in, const std::string& name);
Replay parseReplay(const std::string& text, const std::string& name);

// A text in double quotes with \\, \", \n, \r, \t and \xHH escapes, as a replay writes it.
std::string quotedText(const std::string& s);
// "int 3", "float 0.5", "string \"On\"".
std::string describePref(const PrefValue& v);

}  // namespace pd
