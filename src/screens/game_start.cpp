// The two steps of a game's start (the start button, then the first touch on the help screen)
// and the clean-up that takes the fly and the bubbles off the field.
#include "scoring/zel_ads_helper.h"
#include "screens/face_materials.h"
#include "screens/zel_hit_helper.h"
#include "state/game_rules.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

void ZelHitHelper::makeStart() {
    Engine& e = engine();
    auto* ads = adsWrapperOf(e);
    if (!ads) return;
    // The old ads must be destroyed before the new requests: the requests put new ads into the
    // same fields, and destroying afterwards would hit those.
    ads->myAdsDestroy();
    myRequestForInterstitial.clear();
    myRequestForInterstitial = startRoutine(RequestForAds("Interstitial"));
    myRequestForBanner.clear();
    myRequestForBanner = startRoutine(RequestForAds("Banner"));
    if (!setFace(e, objects::btStartCapture, faces::start_down, Missing::ends)) return;
    myScreenManager(states::onHelp);
    for (const char* part : objects::helpPicture)
        if (!setVisible(e, part, true, Missing::ends)) return;
    Prefs& prefs = e.prefs();
    prefs.setInt(keys::whole_bubbles, 0);
    prefs.setInt(keys::time_for_play, kGameSeconds);
    setText(e, objects::txtScore, std::to_string(prefs.getInt(keys::whole_bubbles, 0)), Missing::ends);
}

void ZelHitHelper::startGame() {
    Engine& e = engine();
    Prefs& prefs = e.prefs();
    e.setTimeScale(1);
    myScreenManager(states::onRun);
    // time_for_play is the length given to this game and timeCount what is left of it; CountDown
    // lowers only the second. It must be filled before restartCountDown, because a leftover 0
    // would end the new game at its first check.
    prefs.setInt(keys::timeCount, prefs.getInt(keys::time_for_play, kGameSeconds));
    prefs.setInt(keys::bubbles_are_present, kFirstWave);
    prefs.setInt(keys::count_bubble, 0);
    if (!setText(e, objects::txtBalls, std::to_string(prefs.getInt(keys::bubbles_are_present, 0)), Missing::ends)) return;
    for (const char* part : objects::helpPicture)
        if (!setVisible(e, part, false, Missing::ends)) return;
    myFly(SpherePound.get());
    for (const char* index : {"0_1", "0_2", "0_3"}) myBubble(SpherePound.get(), index);
    restartCountDown();
}

// Objects are picked by a part of their name, with case counting: "Bubble0_1" would go, while
// "onBeginBub" stays because it lacks the full word. A new scene object with "Bubble" or
// "ZelFlyBase" anywhere in its name would be removed at the end of a game too.
void ZelHitHelper::myClearEnabledObjects() {
    myRotateWing.clear();
    for (GameObject* o : engine().scene().all()) {
        if (o->name().find("Bubble") != std::string::npos) engine().destroy(*o);
        if (o->name().find("ZelFlyBase") != std::string::npos) engine().destroy(*o);
    }
}

}  // namespace pd
