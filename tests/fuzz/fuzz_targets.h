#pragma once
// Fuzz targets: each takes any bytes and must return normally. A crash, a hang, a sanitizer
// report or a Finding (a broken promise, such as a bad asset failing without naming its file,
// line and field) is what the fuzzers look for. libFuzzer drives them in the fuzz build
// (tests/fuzz/libfuzzer_main.cpp); the seeded harness in the test suite drives them everywhere.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace pd::fuzz {

struct Finding : std::logic_error {
    using std::logic_error::logic_error;
};

// The bubble snapshot text: parsing, and every record read back as it was written.
void snapshotText(const uint8_t* data, size_t size);
// A game closed while paused, started again on a store whose snapshot and counters the input
// makes, then resumed and played for a moment.
void pausedGame(const uint8_t* data, size_t size);
// Every preference the game reads holding a foreign kind or a garbage value, then a player's
// session on that store driven by the rest of the input.
void preferences(const uint8_t* data, size_t size);
// A resource catalogue or a scene file of the input's text, loaded beside the real resources,
// its templates made and its objects built and run for a few frames.
void assetJson(const uint8_t* data, size_t size);

struct Target {
    const char* name;
    void (*run)(const uint8_t*, size_t);
};
const std::vector<Target>& targets();

// Seed inputs of a target, written here; for the asset loader, the real asset files.
std::vector<std::string> seeds(const std::string& target);

}  // namespace pd::fuzz
