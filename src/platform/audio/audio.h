#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pd {

// Where sound sources send their sounds. The null device only remembers what it was asked.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Plays `clip` on the voice of one sound source: a voice sounds one clip at a time, and
    // playing again restarts it from the start.
    virtual void play(uint64_t voice, const std::string& clip, float volume) = 0;
};

class NullAudio : public AudioDevice {
public:
    struct Played {
        uint64_t voice;
        std::string clip;
        float volume;
    };
    void play(uint64_t voice, const std::string& clip, float volume) override { played.push_back({voice, clip, volume}); }
    std::vector<Played> played;
};

}  // namespace pd
