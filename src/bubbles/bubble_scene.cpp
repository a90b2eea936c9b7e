/*
 * Works out the names that tie a bubble to its target, and picks a template that exists. A bubble
 * and its target hold no link here: the shared rest of the name is what joins them.
 */
#include "bubbles/bubble_scene.h"

#include "bubbles/zel_level_setting.h"
#include "state/keys.h"

namespace pd::bubbles {

std::string withoutBubs(std::string name) {
    const std::string marker = kBubsMarker;
    // The search goes on from the cut, so "((Bubs))" becomes "()".
    for (size_t at = name.find(marker); at != std::string::npos; at = name.find(marker, at))
        name.erase(at, marker.size());
    return name;
}

std::string targetNameOf(const std::string& bubbleName) { return kTargetPrefix + withoutBubs(bubbleName); }

std::string bubbleTemplate(Engine& engine, const std::string& requested) {
    if (engine.resources().templ(requested)) return requested;
    bool night = engine.prefs().getString(keys::myLevelName, values::Day) == values::Night;
    return night ? values::Bubble_Night : values::Bubble;
}


}  // namespace pd::bubbles
