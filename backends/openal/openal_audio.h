#pragma once
// Sound through OpenAL Soft: every WAV under the sounds folder is a clip named by its file
// name. With no audio device (a server, a machine without a sound card) the game runs silent.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace pd::audio {

class OpenAlAudio : public AudioDevice {
public:
    // Opens the default device and loads the clips; says once on stderr when it plays silent.
    explicit OpenAlAudio(const std::string& soundsDir);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    // Starts the clip at once on the voice's own source, cutting what it played before; clips it
    // does not have stay silent.
    void play(uint64_t voice, const std::string& clip, float volume) override;
    bool hasDevice() const;
    std::vector<std::string> clips() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pd::audio
