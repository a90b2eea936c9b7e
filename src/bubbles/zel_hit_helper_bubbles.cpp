// The bubble side of the button behaviour: single bubbles, the pause snapshot and its restore.
#include <algorithm>

#include "bubbles/bubble_scene.h"
#include "bubbles/bubble_snapshot.h"
#include "bubbles/zel_bubble_helper.h"
#include "screens/zel_hit_helper.h"
#include "state/counter.h"
#include "state/game_rules.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

using namespace bubbles;

namespace {

// Largest shift along x and along z, so a bubble lands somewhere in a square 30 units wide around
// the spawn point.
constexpr float kFirstWaveSpread = 15;

}  // namespace

// Makes one bubble of the stored type near go and returns it, or nullptr when go is null or the
// template gives no object. Only x and z are scattered; the height stays that of go. The marker
// put at the end of the name is what savePauseSnapshot looks for when it collects bubbles.
GameObject* ZelHitHelper::myBubble(GameObject* go, const std::string& b_index_name) {
    if (!go) return nullptr;
    Engine& e = engine();
    Vec3 p = go->transform().position();
    std::string templ = bubbleTemplate(e, e.prefs().getString(keys::CurrentBubbleType, values::Bubble));
    GameObject* bubble = e.instantiate(templ, p, Quat::identity());
    if (!bubble) return nullptr;
    float r1 = e.random().range(-kFirstWaveSpread, kFirstWaveSpread);
    float r2 = e.random().range(-kFirstWaveSpread, kFirstWaveSpread);
    bubble->transform().setPosition({p.x + r1, p.y, p.z + r2});
    std::string name = templ + "_" + b_index_name;
    bubble->setName(name);
    // The helper gets the name before the marker is added, so the string it receives lacks that
    // suffix.
    if (ZelBubbleHelper* helper = bubble->get<ZelBubbleHelper>()) helper->generated_target_to_float(name);
    bubble->setName(name + kBubsMarker);
    return bubble;
}

// Copies the running values to the sostoyanie_ keys and the fly's pose to the bug_ keys. The pose
// is read back by myFly, the bubble list by resumeAfterPausedAndDestroy. A missing capsule or body
// leaves the values of an earlier save in place.
void ZelHitHelper::savePauseSnapshot() {
    Engine& e = engine();
    Prefs& prefs = e.prefs();
    if (GameObject* capsule = e.scene().find(objects::Capsule)) {
        Vec3 p = capsule->transform().position();
        prefs.setFloat(keys::bug_x, p.x);
        prefs.setFloat(keys::bug_y, p.y);
        prefs.setFloat(keys::bug_z, p.z);
    }
    if (GameObject* body = e.scene().find(objects::buratos))
        prefs.setFloat(keys::bug_rotate, body->transform().rotation().eulerAngles().y);
    prefs.setString(keys::sostoyanie_CurrentBubbleType, prefs.getString(keys::CurrentBubbleType, "Booble"));
    // The fallbacks nest: without timeCount the full play time is taken, and without that
    // kGameSeconds.
    prefs.setInt(keys::sostoyanie_timeCount, prefs.getInt(keys::timeCount, prefs.getInt(keys::time_for_play, kGameSeconds)));
    prefs.setInt(keys::sostoyanie_time_for_play, prefs.getInt(keys::time_for_play, kGameSeconds));
    prefs.setInt(keys::sostoyanie_bubbles_are_present, prefs.getInt(keys::bubbles_are_present, kFirstWave));
    prefs.setInt(keys::sostoyanie_count_bubble, prefs.getInt(keys::count_bubble, 0));

    if (!SpherePound) SpherePound = e.scene().find(objects::SpherePound);
    // Without SpherePound the distances below are measured from the world origin.
    Vec3 centre = SpherePound ? SpherePound->transform().position() : Vec3{};
    std::vector<snapshot::BubbleRecord> records;
    const GameObject* last = nullptr;
    for (GameObject* o : e.scene().all()) {
        // A bubble popped earlier in this frame is counted already and must not come back.
        if (o->destroyed() || !contains(o->name(), kBubsMarker)) continue;
        Vec3 p = o->transform().position();
        records.push_back({distance(p, centre), o->transform().localScale().y, p});
        last = o;
    }
    // The last bubble scanned tells the kind of wave; with none the key keeps what it held.
    if (last)
        prefs.setString(keys::sostoyanie_figure_bubbles, contains(last->name(), kFigureMarker) ? values::yes : values::no);
    // Written even when no bubble was found, so the list of an earlier pause cannot linger.
    prefs.setString(keys::sostoyanie_bubs_arr, snapshot::formatSnapshot(records));
}

// Rebuilds the fly and the remaining bubbles, then starts the countdown. Time, totals and bubble
// type come from the running keys and only the bubble list from a sostoyanie_ key, so the running
// keys must already hold the paused game's values.
void ZelHitHelper::resumeAfterPausedAndDestroy() {
    Engine& e = engine();
    Prefs& prefs = e.prefs();
    // The scale is still zero when this method returns; nothing here sets it back.
    e.setTimeScale(0);
    setText(e, objects::txtTime, std::to_string(prefs.getInt(keys::timeCount, 0)), Missing::skips);
    setText(e, objects::txtBalls, std::to_string(prefs.getInt(keys::bubbles_are_present, 0)), Missing::skips);
    for (const char* picture : objects::helpPicture) setVisible(e, picture, false, Missing::skips);
    SpherePound = e.scene().find(objects::SpherePound);
    myFly(SpherePound.get());
    // This bubble is only a carrier: makeRandomBubbles belongs to a component that sits on
    // bubbles, so one is made to call it and is destroyed afterwards. If it can't be made, the
    // restore is skipped but the countdown still starts.
    if (GameObject* helper = myBubble(SpherePound.get(), "temp_bubble")) {
        int64_t left =
            counter::difference(prefs.getInt(keys::bubbles_are_present, 0), prefs.getInt(keys::count_bubble, 0));
        // Clamped while still 64 bits wide, so the cast to int cannot overflow. With 5 present and
        // 7 counted, left is -2, restored becomes 0 and count_bubble is rewritten to 5.
        int restored = static_cast<int>(std::clamp<int64_t>(left, 0, kMostBubblesInAWave));
        // Fewer bubbles than the store claims are left: the pops still needed follow the field.
        if (restored != left)
            prefs.setInt(keys::count_bubble, prefs.getInt(keys::bubbles_are_present, 0) - restored);
        std::string templ = prefs.getString(keys::CurrentBubbleType, values::Bubble);
        Vec3 centre = SpherePound ? SpherePound->transform().position() : Vec3{};
        if (ZelBubbleHelper* restorer = helper->get<ZelBubbleHelper>())
            restorer->makeRandomBubbles(restored, templ, centre, prefs.getString(keys::sostoyanie_bubs_arr, ""));
        e.destroy(*helper);
    }
    // An earlier countdown is stopped before its handle is replaced, so that two don't run side by
    // side.
    myCountDown.stop();
    myCountDown.clear();
    myCountDown = startRoutine(CountDown(1));
}

}  // namespace pd
