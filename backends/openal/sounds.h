#pragma once
// The game's sounds, made from short recipes when the sound device opens: a few lines of code
// weigh far less on the web page's download than the sounds themselves.
#include <map>
#include <string>

#include "openal/wav.h"

namespace pd::audio {

// Every clip the scene's sound sources name, by name.
std::map<std::string, Pcm> gameSounds();

}  // namespace pd::audio
