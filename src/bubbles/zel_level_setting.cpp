/*
 * Applies the look of a level, grows the marked bubbles and switches a collider on after a delay.
 * setLevelTo leaves the bubble type in the preferences, where spawning code picks it up, so it has
 * to run before a wave of that level is made. Growth works from a list and a wave size taken when
 * the latch is set, not from the live scene.
 */
#include "bubbles/zel_level_setting.h"

#include "bubbles/bubble_scene.h"
#include "state/game_rules.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

ZelLevelSetting* mainCameraLevelSetting(Engine& engine) {
    GameObject* camera = engine.mainCamera();
    return camera ? camera->get<ZelLevelSetting>() : nullptr;
}

using namespace bubbles;

namespace {

constexpr double kBodyColliderOff = 0.3;
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

struct LevelLook {
    const char* level;
    const char* water;
    const char* bubble;
    bool daylight;
};
// One row per level; setLevelTo stores a name without a row but leaves water, bubble type and
// light as they were.
const LevelLook kLooks[] = {
    {values::Day, "Materials/water", values::Bubble, true},
    {values::Night, "Materials/night", values::Bubble_Night, false},
};

}  // namespace

void ZelLevelSetting::setLevelTo(const std::string& myLevelName) {
    Engine& e = engine();
    SpherePound = e.scene().find(objects::SpherePound);
    for (GameObject* o : e.scene().all()) {
        if (contains(o->name(), "mySt@r")) e.destroy(*o);
        if (contains(o->name(), "myM00Path")) e.destroy(*o);
    }
    btPanel = e.scene().find(objects::btPanel);
    for (const LevelLook& look : kLooks) {
        if (myLevelName != look.level) continue;
        const Material* water = e.resources().material(look.water);
        if (Renderer* r = btPanel ? btPanel->get<Renderer>() : nullptr; r && water) r->material = water;
        e.prefs().setString(keys::CurrentBubbleType, look.bubble);
        setPartEnabled<Light>(e, objects::directionalLight, look.daylight, Missing::skips);
    }
    e.prefs().setString(keys::myLevelName, myLevelName);
    // Reads back the name stored just above, so this must follow that write.
    const Color infoColor = e.prefs().getString(keys::myLevelName, "none") == values::Night ? kWhite : kBlack;
    withPart<TextLabel>(e, objects::txtAdsInfo, Missing::skips, [infoColor](TextLabel& info) { info.color = infoColor; });
}

// List and wave size are refreshed whether the latch goes on or off. Objects tagged later are not
// grown until this is called again.
void ZelLevelSetting::Set_zaschelka_fix_move(bool b) {
    zaschelka_fix_move = b;
    respawns.clear();
    for (GameObject* o : engine().scene().findWithTag(tags::kRespawn)) respawns.emplace_back(o);
    bubbles_are_present = engine().prefs().getInt(keys::bubbles_are_present, kFirstWave);
}

void ZelLevelSetting::fixedUpdate() {
    if (!zaschelka_fix_move) return;
    // Smaller waves grow faster: with 0 bubbles the rate is 2 units per second, with 9 it is 1.1,
    // and it approaches 1 for large waves.
    float rate = 1.f / (static_cast<float>(bubbles_are_present) + 1.f) + 1.f;
    float grow = static_cast<float>(engine().fixedDeltaTime()) * rate;
    for (const ObjectRef& ref : respawns) {
        GameObject* o = ref.get();
        // The name is tested at every step, so a listed bubble starts growing once it carries the
        // marker.
        if (!o || !contains(o->name(), kFixedMarker)) continue;
        o->transform().setLocalScale(o->transform().localScale() + Vec3{grow, grow, grow});
    }
}

void ZelLevelSetting::SetBuratosCollider() {
    myDelayBuratosColliderEnable.clear();
    myDelayBuratosColliderEnable = startRoutine(DelayBuratosColliderEnable());
}

Routine ZelLevelSetting::DelayBuratosColliderEnable() {
    co_await Wait{kBodyColliderOff};
    // Looked up after the wait, so a body built in the meantime is found.
    setPartEnabled<SphereCollider>(engine(), objects::buratos, true, Missing::skips);
}

}  // namespace pd
