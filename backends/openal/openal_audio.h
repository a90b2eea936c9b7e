#pragma once
// Sound through OpenAL Soft. The device opens, and the clips are made, when the app asks: at once
// on the desktop, at the first gesture in a browser, which lets sound start only from one. With
// no audio device (a server, a machine without a sound card) the game runs silent.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "openal/wav.h"

namespace pd::audio {

class OpenAlAudio : public AudioDevice {
public:
    using Clips = std::map<std::string, Pcm>;
    explicit OpenAlAudio(std::function<Clips()> makeClips);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    // Opens the default device and loads the clips, the first time only; says once on stderr
    // when it plays silent.
    void open();
    // Starts the clip at once on the voice's own source, cutting what it played before; clips it
    // does not have, and every play before the device opens, stay silent.
    void play(uint64_t voice, const std::string& clip, float volume) override;
    bool hasDevice() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pd::audio
