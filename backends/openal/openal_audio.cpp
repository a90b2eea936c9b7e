#include "openal/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace pd::audio {

namespace {
// Enough voices for a burst of pops over the wing beat and a click.
constexpr int kVoices = 16;

// Without a sound card the sound libraries write pages of errors while the device is looked
// for; the game says it once in its own words instead.
class QuietErrors {
public:
    QuietErrors() : saved_(::dup(STDERR_FILENO)) {
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietErrors() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    int saved_;
};
}  // namespace

struct OpenAlAudio::Impl {
    std::function<Clips()> makeClips;
    bool opened = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::map<std::string, ALuint> buffers;
    // A few OpenAL sources shared by the game's voices; each voice keeps its source while it has
    // one, so a voice never sounds twice at once.
    std::vector<ALuint> voices;
    std::vector<uint64_t> owners;    // the voice on each source, 0 for none
    std::vector<uint64_t> lastUsed;  // when each source was last started, in plays
    uint64_t plays = 0;

    bool openDevice() {
        {
            QuietErrors quiet;
            device = alcOpenDevice(nullptr);
        }
        if (!device) return false;
        context = alcCreateContext(device, nullptr);
        if (!context || !alcMakeContextCurrent(context)) {
            if (context) alcDestroyContext(context);
            alcCloseDevice(device);
            device = nullptr;
            context = nullptr;
            return false;
        }
        voices.resize(kVoices);
        owners.assign(kVoices, 0);
        lastUsed.assign(kVoices, 0);
        alGenSources(kVoices, voices.data());
        return true;
    }

    void load(const std::string& name, const Pcm& pcm) {
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                     ALsizei(pcm.samples.size() * sizeof(int16_t)), pcm.sampleRate);
        buffers[name] = buffer;
    }

    // The voice's own source, or else a silent one, or else the one started longest ago.
    ALuint sourceFor(uint64_t voice) {
        size_t pick = voices.size();
        for (size_t i = 0; i < voices.size() && pick == voices.size(); ++i)
            if (owners[i] == voice) pick = i;
        for (size_t i = 0; i < voices.size() && pick == voices.size(); ++i) {
            ALint state = 0;
            alGetSourcei(voices[i], AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) pick = i;
        }
        if (pick == voices.size()) pick = size_t(std::min_element(lastUsed.begin(), lastUsed.end()) - lastUsed.begin());
        owners[pick] = voice;
        lastUsed[pick] = ++plays;
        alSourceStop(voices[pick]);
        return voices[pick];
    }
};

OpenAlAudio::OpenAlAudio(std::function<Clips()> makeClips) : impl_(std::make_unique<Impl>()) {
    impl_->makeClips = std::move(makeClips);
}

void OpenAlAudio::open() {
    if (impl_->opened) return;
    impl_->opened = true;
    if (!impl_->openDevice()) {
        std::fputs("popdome: no audio device; the game plays silent\n", stderr);
        return;
    }
    for (const auto& [name, pcm] : impl_->makeClips()) impl_->load(name, pcm);
}

OpenAlAudio::~OpenAlAudio() {
    if (!impl_->device) return;
    alDeleteSources(ALsizei(impl_->voices.size()), impl_->voices.data());
    for (auto& [name, b] : impl_->buffers) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

bool OpenAlAudio::hasDevice() const { return impl_->device != nullptr; }

void OpenAlAudio::play(uint64_t voice, const std::string& clip, float volume) {
    if (!impl_->device) return;
    auto found = impl_->buffers.find(clip);
    if (found == impl_->buffers.end()) return;
    ALuint v = impl_->sourceFor(voice);
    alSourcei(v, AL_BUFFER, ALint(found->second));
    alSourcef(v, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcePlay(v);
}

}  // namespace pd::audio
