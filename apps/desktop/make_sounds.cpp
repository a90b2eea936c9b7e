// Writes the game's sounds as WAV files to listen to while tuning their recipes:
// popdome_make_sounds [OUT_DIR] (default the current folder).
#include <cstdio>
#include <string>

#include "openal/sounds.h"

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    for (const auto& [name, pcm] : pd::audio::gameSounds()) {
        std::string path = dir + "/" + name + ".wav";
        if (!pd::audio::writeWav(path, pcm)) {
            std::fprintf(stderr, "popdome_make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("wrote %s\n", path.c_str());
    }
    return 0;
}
