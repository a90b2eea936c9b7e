#include "openal/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "openal/wav.h"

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
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::map<std::string, ALuint> buffers;  // 0 while there is no device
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

    void load(const std::filesystem::path& file) {
        Pcm pcm;
        std::string error;
        if (!readWav(file.string(), pcm, error)) {
            std::fprintf(stderr, "popdome: %s; that sound stays silent\n", error.c_str());
            return;
        }
        ALuint buffer = 0;
        if (device) {
            alGenBuffers(1, &buffer);
            alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                         ALsizei(pcm.samples.size() * sizeof(int16_t)), pcm.sampleRate);
        }
        buffers[file.stem().string()] = buffer;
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

OpenAlAudio::OpenAlAudio(const std::string& soundsDir) : impl_(std::make_unique<Impl>()) {
    if (!impl_->openDevice()) std::fputs("popdome: no audio device; the game plays silent\n", stderr);
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(soundsDir, ec))
        if (e.path().extension() == ".wav") files.push_back(e.path());
    if (ec) std::fprintf(stderr, "popdome: cannot read the sounds in %s; the game plays silent\n", soundsDir.c_str());
    std::sort(files.begin(), files.end());
    for (auto& f : files) impl_->load(f);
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

std::vector<std::string> OpenAlAudio::clips() const {
    std::vector<std::string> names;
    for (auto& [name, b] : impl_->buffers) names.push_back(name);
    return names;
}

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
