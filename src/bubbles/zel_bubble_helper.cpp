/*
 * Runs a bubble from spawn to pop, and lets the popped bubble build the next wave. A floating
 * bubble drifts towards an invisible partner, its target, found by name; on reaching it, it makes
 * another. A hit by the buratos object counts the pop, and when the count equals the wave size,
 * clearWave raises the wave and calls addBubble, which lays a figure or scatters bubbles. Wave,
 * pop counts and time live in the prefs, shared by all bubbles, so the order of writes and spawns
 * matters.
 */
#include "bubbles/zel_bubble_helper.h"

#include <algorithm>

#include "bubbles/bubble_scene.h"
#include "bubbles/zel_level_setting.h"
#include "scoring/zel_ads_helper.h"
#include "state/counter.h"
#include "state/game_rules.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

using namespace bubbles;

namespace {

// Compared with a squared length, so a bubble has arrived when it is within 0.00001 units.
constexpr float kReachedSqr = 1e-10f;
constexpr int kFloatingPerScatterWave = 9;
constexpr int kPopsPerExtraSecond = 100;
constexpr int kLastExtraSecondAt = 1000;

Vec3 positionOf(const ObjectRef& o) { return o ? o->transform().position() : Vec3{}; }

}  // namespace

// The speed is drawn once and kept for life, as units per fixed step. The wave size is a copy too:
// the bubble that clears a wave still holds the old size while it builds the next one.
void ZelBubbleHelper::start() {
    Scene& scene = engine().scene();
    SpherePound = scene.find(objects::SpherePound);
    SphereZero = scene.find(objects::SphereZero);
    DistanceToArena = positionOf(SpherePound) - positionOf(SphereZero);
    speed_bubble = engine().random().range(0, 0.005f);
    bubbles_are_present = engine().prefs().getInt(keys::bubbles_are_present, 0);
}

GameObject* ZelBubbleHelper::findOwnTarget() {
    Scene& scene = engine().scene();
    // A rename changes the scene's structure too, so a known miss needs no name check.
    if (scene.stillMisses(targetLookup_)) return nullptr;
    const std::string& name = gameObject().name();
    // The target's name is rebuilt only when the bubble's own name has changed, as it does just
    // after spawning.
    if (name != targetNameFor_) {
        targetNameFor_ = name;
        targetLookup_.setName(targetNameOf(name));
    }
    return scene.find(targetLookup_);
}

void ZelBubbleHelper::fixedUpdate() {
    // A bubble popped earlier in this frame makes no new target.
    if (gameObject().destroyed()) return;
    GameObject* target = TargetToFloat.get();
    if (!target) {
        TargetToFloat = findOwnTarget();
        // The lookup misses again until an object is made, renamed or switched on.
        if (!TargetToFloat) restUntilSceneChanges();
        // Without a target a bubble neither moves nor grows. One found in this step is followed
        // from the next step on.
        return;
    }
    Transform& t = gameObject().transform();
    Vec3 goal = target->transform().position();
    Vec3 now = moveTowards(t.position(), goal, speed_bubble);
    t.setPosition(now);
    if ((now - goal).sqrLength() < kReachedSqr) {
        engine().destroy(*target);
        // The marker is taken off so that the new target gets the very name findOwnTarget would
        // look for.
        generated_target_to_float(withoutBubs(gameObject().name()));
    }
    // Growth in scale per second: 1.5 in wave 1 and 1.1 in wave 9, nearing 1 as waves get larger.
    speed_bubble_growing = 1.f / (static_cast<float>(bubbles_are_present) + 1.f) + 1.f;
    float grow = static_cast<float>(engine().fixedDeltaTime()) * speed_bubble_growing;
    t.setLocalScale(t.localScale() + Vec3{grow, grow, grow});
}

// Puts a target at a random radius of up to 30 and a random angle round the field centre, and
// makes it this helper's own. Bubble_name must come without the marker, or the bubble's lookup by
// name would miss it.
void ZelBubbleHelper::generated_target_to_float(const std::string& Bubble_name) {
    SpherePound = engine().scene().find(objects::SpherePound);
    Vec3 centre = positionOf(SpherePound);
    r_float_target = engine().random().range(0, 30);
    a_float_target = engine().random().range(0, 360);
    GameObject* target = engine().instantiate(objects::TargetToFloat, centre, Quat::identity());
    TargetToFloat = target;
    // TargetToFloat is empty at this point, so fixedUpdate falls back to the search by name.
    if (!target) return;
    Transform& t = target->transform();
    t.translateLocal({r_float_target, 0, 0});
    t.rotateAround(centre, kUp, a_float_target);
    if (SpherePound) t.setParent(&SpherePound->transform(), true);
    target->setName(kTargetPrefix + Bubble_name);
}

void ZelBubbleHelper::make_figure(const std::string& name_figure) {
    figures::SquareTable t = figures::squareTable(name_figure);
    figure_x = std::move(t.x);
    figure_y = std::move(t.y);
    figure_scale = std::move(t.scale);
}

GameObject* ZelBubbleHelper::spawn(const std::string& templ, Vec3 at) {
    return engine().instantiate(templ, at, Quat::identity());
}

void ZelBubbleHelper::adopt(GameObject& bubble, float scale) {
    if (SpherePound) bubble.transform().setParent(&SpherePound->transform(), true);
    // The scale is local, so it is set after the parent is, and counts relative to that parent.
    bubble.transform().setLocalScale({scale, scale, scale});
}

// Builds a whole wave of the given size, cut to the largest allowed. The stored wave size must be
// up to date before the call, since the bubble names are made from it.
void ZelBubbleHelper::addBubble(int bubbles) {
    bubbles = std::min(bubbles, kMostBubblesInAWave);
    Engine& e = engine();
    setPartEnabled<SphereCollider>(e, objects::buratos, false, Missing::skips);
    if (ZelLevelSetting* level = mainCameraLevelSetting(e)) level->SetBuratosCollider();
    // Looked up afresh, so the wave does not lean on what start() found.
    SpherePound = e.scene().find(objects::SpherePound);
    playSound(e, objects::bubls_come, Missing::skips);
    Vec3 centre = positionOf(SpherePound);
    std::string templ = bubbleTemplate(e, e.prefs().getString(keys::CurrentBubbleType, values::Bubble));
    figures::Choice choice = figures::layoutFor(bubbles);
    if (choice.layout == figures::Layout::Scatter)
        makeRandomBubbles(bubbles, templ, centre, "");
    else
        layFigure(choice, bubbles, templ, centre);
}

// With wave 36 stored, the first bubble of that square is named after the template plus
// "_36_0_round_36_figure_((Bubs))". The tables are refilled for squares only; other layouts ignore
// them.
void ZelBubbleHelper::layFigure(const figures::Choice& choice, int n, const std::string& templ, Vec3 centre) {
    if (choice.squareName) make_figure(choice.squareName);
    figures::SquareTable square{figure_x, figure_y, figure_scale};
    std::string prefix = templ + "_" + std::to_string(engine().prefs().getInt(keys::bubbles_are_present, 0)) + "_";
    for (const figures::FigureBubble& b : figures::layFigure(choice.layout, n, square))
        placeFigureBubble(b, templ, prefix, centre);
}

// Follows the steps a FigureBubble describes, in their order. No target is made here, so a
// figure's bubbles are not set drifting the way floating ones are.
void ZelBubbleHelper::placeFigureBubble(const figures::FigureBubble& b, const std::string& templ,
                                        const std::string& prefix, Vec3 centre) {
    // DistanceToArena is worked out in start(); before that it is zero.
    GameObject* bubble = spawn(templ, b.atArena ? DistanceToArena : centre);
    if (!bubble) return;
    Transform& t = bubble->transform();
    if (b.tilted) t.rotateAround(centre, kLeft, static_cast<float>(engine().random().rangeInt(-90, 89)));
    t.translateLocal(b.move);
    // The turn is about the field centre and comes after the move, so it carries the bubble round
    // the field to its angle.
    if (b.turn) t.rotateAround(centre, kUp, *b.turn);
    adopt(*bubble, b.scale);
    bubble->setName(prefix + b.label);
}

// Scatters a wave, or rebuilds a paused one from its snapshot. In a wave of 12, bubbles 1 to 9
// float and 10 to 12 are fixed; when a figure wave is restored, all are fixed.
void ZelBubbleHelper::makeRandomBubbles(int mr_bubbles, const std::string& mr_kol_name, Vec3 mr_pointOfPartOfArena,
                                        const std::string& sostoyanie_bubs_arr) {
    std::vector<std::optional<snapshot::BubbleRecord>> saved = snapshot::parseSnapshot(sostoyanie_bubs_arr);
    if (mr_bubbles < 1) return;
    Prefs& prefs = engine().prefs();
    bool restoring = prefs.getString(keys::paused, values::False) == values::True;
    bool figureWave = restoring && prefs.getString(keys::sostoyanie_figure_bubbles, "") == values::yes;
    std::string templ = bubbleTemplate(engine(), mr_kol_name);
    for (int i = 1; i <= mr_bubbles; ++i) {
        // A record that is missing, empty or damaged gives a fresh bubble in the field instead.
        std::optional<snapshot::BubbleRecord> record;
        // Bubble 1 takes the first record in the text. The size check covers a snapshot with fewer
        // records than the wave has bubbles.
        if (restoring && static_cast<size_t>(i) <= saved.size()) record = saved[i - 1];
        spawnScatterBubble(i, templ, mr_pointOfPartOfArena, record, i > kFloatingPerScatterWave || figureWave);
    }
}

void ZelBubbleHelper::placeOnScatterCircle(GameObject& bubble, Vec3 centre, float distance, float angle) {
    Transform& t = bubble.transform();
    t.rotateAround(centre, kLeft, static_cast<float>(engine().random().rangeInt(-90, 89)));
    t.translateLocal({distance, 0, 0});
    t.rotateAround(centre, kUp, angle);
}

void ZelBubbleHelper::spawnScatterBubble(int i, const std::string& templ, Vec3 centre,
                                         const std::optional<snapshot::BubbleRecord>& saved, bool fixed) {
    Random& random = engine().random();
    float distance = 0, scale = 0, angle = 0;
    if (saved) {
        scale = saved->scale;
    } else {
        distance = random.range(0, 30);
        scale = random.range(5, 14);
        angle = random.range(0, 360);
    }
    std::string base =
        templ + "_" + std::to_string(engine().prefs().getInt(keys::bubbles_are_present, 0)) + "_" + std::to_string(i);
    GameObject* bubble = spawn(templ, centre);
    if (!bubble) return;
    if (saved)
        bubble->transform().setPosition(saved->position);
    else
        placeOnScatterCircle(*bubble, centre, distance, angle);
    adopt(*bubble, scale);
    // A fixed bubble keeps the size given above and gets no target, so it stays where it is.
    if (fixed) {
        bubble->setName(base + kFixedMarker + kBubsMarker);
        return;
    }
    // Larger waves float smaller bubbles: with 10 held here, w is 0.2 and the scale falls between
    // 7.8 and 11.8. This replaces the scale set by adopt.
    float w = 0.02f * static_cast<float>(bubbles_are_present);
    float floating = random.range(8.f - w, 12.f - w);
    bubble->transform().setLocalScale({floating, floating, floating});
    // Runs on the spawning helper, not on the new bubble, so it overwrites the spawner's own
    // TargetToFloat. The new bubble finds its target later by the name they share.
    generated_target_to_float(base);
    bubble->setName(base + kBubsMarker);
}

// Handles a pop. The bubble goes on working after it is marked for destruction, because the
// counting and the next wave still hang on it.
void ZelBubbleHelper::onTriggerEnter(Collider& other) {
    Engine& e = engine();
    Prefs& prefs = e.prefs();
    if (prefs.getInt(keys::bubbles_are_present, 0) != prefs.getInt(keys::count_bubble, 0)) playSound(e, objects::bulk1, Missing::skips);
    if (other.gameObject().name() != objects::buratos) return;
    prefs.setInt(keys::count_bubble, counter::plusOne(prefs.getInt(keys::count_bubble, 0)));
    // The target it holds, when it holds one: a target it reached in this very step is doomed
    // but still carries the name, and the lookup would find it instead of the new one.
    GameObject* held = TargetToFloat.get();
    TargetToFloat = held && !held->destroyed() ? held : findOwnTarget();
    e.destroy(gameObject());
    // Must come before clearWave, whose spawning can point TargetToFloat at a target of the new
    // wave.
    if (GameObject* target = TargetToFloat.get()) e.destroy(*target);
    if (prefs.getInt(keys::bubbles_are_present, 0) == prefs.getInt(keys::count_bubble, 0)) clearWave();
    int popped = counter::plusOne(prefs.getInt(keys::whole_bubbles, 0));
    prefs.setInt(keys::whole_bubbles, popped);
    setText(e, objects::txtScore, std::to_string(popped), Missing::skips);
    // Totals of 100, 200 and so on up to 1000 go on to the extra second; 1100 does not.
    if (popped > kLastExtraSecondAt || popped % kPopsPerExtraSecond != 0) return;
    markHundredthPop();
}

// Starts the next wave, one bubble larger, and refills the clock. At the largest size the wave
// number stays put and waves of that size repeat.
void ZelBubbleHelper::clearWave() {
    Engine& e = engine();
    Prefs& prefs = e.prefs();
    // The next wave is never larger than a wave can be built, so its pops can clear it.
    int wave = std::min(counter::plusOne(prefs.getInt(keys::bubbles_are_present, 0)), kMostBubblesInAWave);
    // Stored before addBubble, which reads it back for the bubble names; the new bubbles copy it
    // in start() as well.
    prefs.setInt(keys::bubbles_are_present, wave);
    addBubble(wave);
    prefs.setInt(keys::timeCount, prefs.getInt(keys::time_for_play, kGameSeconds));
    txtBalls = e.scene().find(objects::txtBalls);
    setText(e, objects::txtBalls, std::to_string(prefs.getInt(keys::bubbles_are_present, 0)), Missing::skips);
    prefs.setInt(keys::count_bubble, 0);
    fireTrigger(e, objects::txtBalls, level_done, Missing::skips);
    if (prefs.getInt(keys::bubbles_are_present, 0) != kBannerWave) return;
    // Landscape is the default, so with no orientation stored no banner is shown.
    if (prefs.getString(keys::ScreenOrientation, values::Landscape) == values::Landscape) return;
    if (ZelAdsHelper* wrapper = adsWrapperOf(e)) wrapper->bannerShow();
}

// Rewards a hundredth pop with a longer game. When the same pop also cleared the wave, the clock
// has already been refilled, so the extra second counts from the next refill.
void ZelBubbleHelper::markHundredthPop() {
    Engine& e = engine();
    fireTrigger(e, objects::txtScore, level_done, Missing::skips);
    for (GameObject* o : e.scene().all(true)) {
        if (!contains(o->name(), objects::txtPlusOne)) continue;
        // An object that is switched off is switched on in place of getting the trigger; one
        // already on gets the trigger if it has an animator.
        if (!o->activeSelf())
            o->setActive(true);
        else if (auto* a = o->get<Animator>())
            a->setTrigger(add_one);
    }
    Prefs& prefs = e.prefs();
    prefs.setInt(keys::time_for_play, counter::plusOne(prefs.getInt(keys::time_for_play, kGameSeconds)));
}

}  // namespace pd
