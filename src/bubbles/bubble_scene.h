#pragma once
// Scene objects, names and small scene chores that the bubble field shares.
#include <string>

#include "platform/engine/engine.h"

namespace pd {
class ZelLevelSetting;
}

namespace pd::bubbles {

// Every live bubble's name carries it; a bubble's target is named after the rest.
inline constexpr const char* kBubsMarker = "(Bubs)";
inline constexpr const char* kTargetPrefix = "TargetToFloat_";
inline constexpr const char* kFixedMarker = "_fixed";
inline constexpr const char* kFigureMarker = "_figure_";
inline constexpr const char* level_done = "level_done";
inline constexpr const char* add_one = "add_one";

// A damaged store may claim any wave; no game gets near this many bubbles, and building more,
// one by one, would stall the game (at start-up, for ever).
inline constexpr int kMostBubblesInAWave = 1000;

inline bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
std::string withoutBubs(std::string name);
std::string targetNameOf(const std::string& bubbleName);

// The template named `requested`, or the current level's when no template has that name: a
// damaged store must not stop the field from spawning.
std::string bubbleTemplate(Engine& engine, const std::string& requested);

}  // namespace pd::bubbles
