#pragma once
// 16-bit PCM sound and WAV files of it: what the sound device writes when it writes to a file,
// and what popdome_make_sounds writes to listen to.
#include <cstdint>
#include <string>
#include <vector>

namespace pd::audio {

struct Pcm {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved
};

// Reads a 16-bit PCM WAV; false with a reason when the file is missing or of another format.
bool readWav(const std::string& path, Pcm& out, std::string& error);
bool writeWav(const std::string& path, const Pcm& pcm);

}  // namespace pd::audio
