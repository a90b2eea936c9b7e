// The game timer: one tick per `myTime` seconds of game time on the play panel's helper.
#include "screens/zel_hit_helper.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

namespace {
// Every read of the seconds left uses 60, so a missing key shows 1:00.
constexpr int kMissingTime = 60;

// "0:0t" below ten seconds, otherwise minutes and two-digit seconds.
std::string countdownText(int t) {
    if (t < 10) return "0:0" + std::to_string(t);
    int s = t % 60;
    return std::to_string(t / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}
}  // namespace

Routine ZelHitHelper::CountDown(float myTime) {
    Prefs& prefs = engine().prefs();
    for (;;) {
        if (prefs.getInt(keys::timeCount, kMissingTime) <= 0) {
            // A pause pressed in the frame of this tick came first: the end waits for the
            // player's choice, resume (the game ends) or back (it is abandoned).
            while (prefs.getString(keys::game_status, "") == states::onPause) co_await Wait{0};
            if (prefs.getString(keys::game_status, "") == states::onRun) newEndingGame();
            co_return;
        }
        // The label is optional: without it the game still ends on time.
        setText(engine(), objects::txtTime, countdownText(prefs.getInt(keys::timeCount, kMissingTime)), Missing::skips);
        co_await Wait{myTime};
        prefs.setInt(keys::timeCount, prefs.getInt(keys::timeCount, kMissingTime) - 1);
    }
}

void ZelHitHelper::restartCountDown() {
    // Stopping a countdown that has already ended does nothing, which is all a failed stop means.
    myCountDown.stop();
    myCountDown.clear();
    myCountDown = startRoutine(CountDown(1));
}

}  // namespace pd
