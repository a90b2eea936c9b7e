#include "bestrun/zel_share_helper.h"

#include "bestrun/best_run.h"
#include "screens/scene_access.h"
#include "state/game_rules.h"
#include "state/keys.h"
#include "state/sound_setting.h"

namespace pd {

std::string shareText(int wave, int wreath, const std::string& level) {
    static const char* wreaths[] = {"", " and won the gold wreath", " and won the silver wreath",
                                    " and won the bronze wreath"};
    return "I reached wave " + std::to_string(wave) + " on the " + level + " level of Pop Dome" +
           wreaths[wreath >= 1 && wreath <= 3 ? wreath : 0] + ".";
}

namespace {
constexpr const char* kSaid = "txtShareSaid";
}  // namespace

void ZelShareHelper::update() {
    if (sharedOn_.empty() || engine().prefs().getString(keys::game_status, values::null) == sharedOn_) return;
    setText(engine(), kSaid, "");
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
    r.text = shareText(r.wave, r.wreath, r.level);
    sharedOn_ = prefs.getString(keys::game_status, values::null);
    service->share(r, [&e](const std::string& line) { setText(e, kSaid, line); });
}

}  // namespace pd
