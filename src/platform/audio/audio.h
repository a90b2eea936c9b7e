#pragma once
#include <string>
#include <vector>

namespace pd {

// Where sound sources send their sounds. The null device only remembers what it was asked.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void play(const std::string& clip, float volume) = 0;
};

class NullAudio : public AudioDevice {
public:
    struct Played {
        std::string clip;
        float volume;
    };
    void play(const std::string& clip, float volume) override { played.push_back({clip, volume}); }
    std::vector<Played> played;
};

}  // namespace pd
