#pragma once
// Lookups the screen code repeats. Each reports false when the object, its component or the
// material is missing, so the caller can end its operation at that step.
#include <string>

#include "platform/engine/engine.h"
#include "state/sound_setting.h"

namespace pd {


bool setFace(Engine& engine, const std::string& faceObject, const std::string& materialPath);
bool setText(Engine& engine, const std::string& label, const std::string& text);
bool setRendererVisible(Engine& engine, const std::string& name, bool visible);
// Enables or disables the press handler (the ZelHitHelper) of a button.
bool setHandlerEnabled(Engine& engine, const std::string& button, bool enabled);
// The face material of the sound button for the current setting.
const char* soundFace(Prefs& prefs);

}  // namespace pd
