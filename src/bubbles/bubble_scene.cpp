#include "bubbles/bubble_scene.h"

#include "bubbles/zel_level_setting.h"
#include "state/keys.h"
#include "state/sound_setting.h"

namespace pd::bubbles {

std::string withoutBubs(std::string name) {
    const std::string marker = kBubsMarker;
    for (size_t at = name.find(marker); at != std::string::npos; at = name.find(marker, at))
        name.erase(at, marker.size());
    return name;
}

std::string targetNameOf(const std::string& bubbleName) { return kTargetPrefix + withoutBubs(bubbleName); }

void playSound(Engine& engine, const char* object) {
    GameObject* o = engine.scene().find(object);
    playGameSound(engine.prefs(), o ? o->get<SoundSource>() : nullptr);
}

void setLabelText(Engine& engine, const char* label, const std::string& text) {
    GameObject* o = engine.scene().find(label);
    if (TextLabel* t = o ? o->get<TextLabel>() : nullptr) t->text = text;
}

void fireTrigger(GameObject* o, const char* trigger) {
    if (Animator* a = o ? o->get<Animator>() : nullptr) a->setTrigger(trigger);
}

std::string bubbleTemplate(Engine& engine, const std::string& requested) {
    if (engine.resources().templ(requested)) return requested;
    bool night = engine.prefs().getString(keys::myLevelName, values::Day) == values::Night;
    return night ? values::Bubble_Night : values::Bubble;
}


}  // namespace pd::bubbles
