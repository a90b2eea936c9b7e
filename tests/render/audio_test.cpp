// The OpenAL sound backend: every sound the scene names has a clip of its own, clips reach the
// device once it is open, and without a device the game stays silent and goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>


#include "openal/openal_audio.h"
#include "openal/sounds.h"
#include "openal/wav.h"
#include "platform/core/file.h"
#include "platform/resources/json.h"

namespace pd::testing {
namespace {

namespace fs = std::filesystem;
const std::string kAssets = POPDOME_SOURCE_ASSETS;

void collectClips(const Json& j, std::set<std::string>& clips) {
    if (j.stringOr("type", "") == "SoundSource" && j.contains("clip")) clips.insert(j.stringOr("clip", ""));
    for (const auto& [k, v] : j.members()) collectClips(v, clips);
    for (const Json& v : j.items()) collectClips(v, clips);
}

// Every clip a sound source of the scene or of a template names.
std::set<std::string> sceneClips() {
    std::set<std::string> clips;
    for (const char* dir : {"/scene", "/resources"})
        for (auto& e : fs::directory_iterator(kAssets + dir))
            if (e.path().extension() == ".json") collectClips(Json::parse(readFile(e.path()).value()), clips);
    return clips;
}

// Each check that opens a device runs in a process of its own: OpenAL reads its configuration once.
struct Audio : ::testing::Test {
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    static fs::path config() { return fs::temp_directory_path() / ("popdome_alsoft_" + std::to_string(::getpid()) + ".conf"); }
    static void useConfig(const std::string& text) {
        std::ofstream(config()) << text;
        ::setenv("ALSOFT_CONF", config().c_str(), 1);
        ::unsetenv("ALSOFT_DRIVERS");
    }
};

TEST_F(Audio, EverySoundTheSceneNamesHasAShortClipOfItsOwn) {
    std::set<std::string> wanted = sceneClips();
    ASSERT_FALSE(wanted.empty());
    auto made = audio::gameSounds();
    std::set<std::vector<int16_t>> distinct;
    for (const std::string& clip : wanted) {
        ASSERT_TRUE(made.count(clip)) << clip;
        const audio::Pcm& pcm = made[clip];
        double seconds = double(pcm.samples.size()) / pcm.channels / pcm.sampleRate;
        EXPECT_GT(seconds, 0.03) << clip;
        EXPECT_LT(seconds, 1.5) << clip;
        distinct.insert(pcm.samples);
    }
    EXPECT_EQ(distinct.size(), wanted.size()) << "two sounds share one clip";
}

// Played once the device is open, a clip reaches it; played before, it is skipped, not kept
// back for the open.
TEST_F(Audio, APlayedClipReachesTheDeviceOnceItIsOpen) {
    for (bool playFirst : {false, true}) {
        SCOPED_TRACE(playFirst ? "played before the open" : "played after the open");
        auto out = fs::temp_directory_path() / ("popdome_played_" + std::to_string(::getpid()) + ".wav");
        EXPECT_EXIT(
            {
                useConfig("[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = " + out.string() + "\n");
                {
                    audio::OpenAlAudio a(audio::gameSounds);
                    if (playFirst) a.play(1, "pop", 1.0f);
                    a.open();
                    if (!a.hasDevice()) std::exit(3);
                    if (!playFirst) a.play(1, "pop", 1.0f);
                    std::this_thread::sleep_for(std::chrono::milliseconds(400));
                }
                audio::Pcm pcm;
                std::string error;
                bool read = audio::readWav(out.string(), pcm, error);
                fs::remove(out);
                fs::remove(config());
                if (!read) std::exit(4);
                int loudest = 0;
                for (int16_t s : pcm.samples) loudest = std::max(loudest, std::abs(int(s)));
                std::exit((loudest > 3000) != playFirst ? 0 : 5);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// A steady level (no phase to cancel out) makes two sounds at once show as twice the level.
TEST_F(Audio, ASourceSoundsOneClipAtATimeAndPlayingAgainStartsItOver) {
    constexpr int kLevel = 9000, kRate = 44100;
    fs::path dir = fs::temp_directory_path() / ("popdome_voices_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    audio::Pcm steady;
    steady.sampleRate = kRate;
    steady.samples.assign(size_t(kRate * 0.3), kLevel);
    // Plays the clip on `first`, again 100 ms later on `second`, and judges what the device heard.
    auto run = [&](uint64_t first, uint64_t second) {
        auto out = dir / "out.wav";
        useConfig("[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = " + out.string() + "\n");
        {
            audio::OpenAlAudio a([&] { return audio::OpenAlAudio::Clips{{"steady", steady}}; });
            a.open();
            if (!a.hasDevice()) std::exit(99);
            a.play(first, "steady", 1.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            a.play(second, "steady", 1.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
        audio::Pcm pcm;
        std::string error;
        if (!audio::readWav(out.string(), pcm, error)) std::exit(98);
        // The device's own gain shows in the first 50 ms, while only the first play sounds.
        auto begins = std::find_if(pcm.samples.begin(), pcm.samples.end(), [](int16_t s) { return s > 100; });
        int alone = 0, loudest = 0;
        for (auto it = begins; it != pcm.samples.end() && it - begins < kRate / 20 * pcm.channels; ++it)
            alone = std::max(alone, int(*it));
        size_t sounding = 0;
        for (int16_t s : pcm.samples) {
            loudest = std::max(loudest, int(s));
            sounding += s > alone / 2;
        }
        double seconds = double(sounding) / pcm.channels / pcm.sampleRate;
        std::printf("level %d alone, %d at most, for %.2f s\n", alone, loudest, seconds);
        // One voice: never above the clip's own level, and the second play runs its whole 0.3 s.
        bool oneVoice = alone > 100 && loudest < alone * 1.2 && seconds > 0.36 && seconds < 0.46;
        std::exit(first == second ? (oneVoice ? 0 : 1) : (loudest > alone * 1.8 ? 0 : 2));
    };
    EXPECT_EXIT(run(7, 7), ::testing::ExitedWithCode(0), "");
    // Two sources do sound together: the measure above can tell them apart.
    EXPECT_EXIT(run(7, 8), ::testing::ExitedWithCode(0), "");
    fs::remove_all(dir);
    fs::remove(config());
}

TEST_F(Audio, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
    EXPECT_EXIT(
        {
            useConfig("[general]\ndrivers = nonexistent\n");
            audio::OpenAlAudio a(audio::gameSounds);
            a.open();
            a.open();
            fs::remove(config());
            a.play(1, "pop", 1.0f);
            a.play(2, "no such clip", 1.0f);
            std::exit(!a.hasDevice() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^popdome: no audio device; the game plays silent\n$");
}

}  // namespace
}  // namespace pd::testing
