/*
 * Answers a press on a share button by building a request from the stored wave, level and wreath
 * and handing it to the platform's share service. The service reports back through a callback that
 * writes its line into one label. sharedOn_ keeps the game status read at the press, and update()
 * empties the label once the stored status differs from it.
 */
#include "bestrun/zel_share_helper.h"

#include "bestrun/best_run.h"
#include "state/game_rules.h"
#include "state/keys.h"
#include "state/scene_steps.h"
#include "state/sound_setting.h"

namespace pd {

std::string shareText(const Strings& strings, int wave, int wreath, const std::string& level) {
    // Whole sentences, so each language can build its own.
    static const char* sentences[] = {
        "I reached wave {1} on the {2} level of Pop Dome.",
        "I reached wave {1} on the {2} level of Pop Dome and won the gold wreath.",
        "I reached wave {1} on the {2} level of Pop Dome and won the silver wreath.",
        "I reached wave {1} on the {2} level of Pop Dome and won the bronze wreath."};
    // A wreath outside 1 to 3 picks the first sentence, which names none, so the index stays
    // inside the table.
    return strings.fill(sentences[wreath >= 1 && wreath <= 3 ? wreath : 0], {std::to_string(wave), strings(level)});
}

namespace {
constexpr const char* kSaid = "txtShareSaid";
}  // namespace

void ZelShareHelper::update() {
    // An empty sharedOn_ means no message is waiting, which spares the store a read on most
    // updates.
    if (sharedOn_.empty() || engine().prefs().getString(keys::game_status, values::null) == sharedOn_) return;
    setText(engine(), kSaid, "", Missing::skips);
    sharedOn_.clear();
}

void ZelShareHelper::onPointerDown(const PressEvent&) {
    Engine& e = engine();
    playGameSound(e.prefs(), gameObject().get<SoundSource>());
    ShareService* service = e.share();
    if (!service) return;
    Prefs& prefs = e.prefs();
    ShareRequest r;
    r.level = prefs.getString(keys::myLevelName, values::Day);
    // On the game-over screen the game just played; on the high-score screen the level's best.
    bool gameOver = gameObject().name() == "btShareGameOver";
    r.wave = gameOver ? prefs.getInt(keys::bubbles_are_present, kFirstWave) : bestrun::levelBest(prefs, r.level);
    r.wreath = gameOver ? bestrun::wreathOf(r.wave) : bestrun::bestWreath(prefs, r.level);
    // The picture fields stay at their defaults when there is no wreath or its material is not
    // found.
    if (const Material* look = r.wreath >= 1 && r.wreath <= 3 ? e.resources().material(wreathMaterial(r.wreath)) : nullptr) {
        r.wreathPicture = look->texture;
        r.wreathPaint = look->paint;
    }
    const Strings& words = e.strings();
    r.text = shareText(words, r.wave, r.wreath, r.level);
    r.waveLine = words("WAVE") + " " + std::to_string(r.wave);
    r.levelName = words(r.level);
    sharedOn_ = prefs.getString(keys::game_status, values::null);
    // The callback holds the engine and not this object, so it does not depend on the button still
    // being there when the answer comes.
    service->share(r, [&e](const std::string& line, const std::string& detail) {
        setText(e, kSaid, e.strings().fill(line, {detail}), Missing::skips);
    });
}

}  // namespace pd
