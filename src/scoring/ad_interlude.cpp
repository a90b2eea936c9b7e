// Between games: fresh ad requests at every game start, and after every second game over the
// interstitial, or the game's own ad screen with a five-second countdown when none has loaded.
#include "scoring/zel_ads_helper.h"
#include "screens/zel_hit_helper.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

namespace {
constexpr const char* kAdDue = "2";
constexpr const char* kNoAdDue = "1";
constexpr double kGameOverLeaves = 1.5;
constexpr int kOwnAdSeconds = 5;
}  // namespace

Routine ZelHitHelper::RequestForAds(std::string ads_name) {
    if (ZelAdsHelper* ads = adsWrapperOf(engine())) {
        if (ads_name == "Interstitial") ads->RequestInterstitial();
        if (ads_name == "Banner") ads->RequestBanner();
    }
    co_await Wait{0.001};
}

Routine ZelHitHelper::DelayOnGameOverHiding() {
    Prefs& prefs = engine().prefs();
    myScreenManager(states::onAdMobAds);
    co_await Wait{kGameOverLeaves};
    if (prefs.getString(keys::AdsEach2, kNoAdDue) == kAdDue) {
        ZelAdsHelper* ads = adsWrapperOf(engine());
        if (!ads) co_return;
        ads->myAdsShow();
        prefs.setString(keys::AdsEach2, kNoAdDue);
    } else {
        prefs.setString(keys::AdsEach2, kAdDue);
        prefs.setString(keys::AdsShown, values::yes);
    }
    if (prefs.getString(keys::AdsShown, values::no) == values::no) {
        myScreenManager(states::onAds);
        myDelayOnMyAds.clear();
        myDelayOnMyAds = startRoutine(DelayOnMyAds());
    } else {
        prefs.setString(keys::game_status, states::onAdMobAds);
        myScreenManager(states::onBegin);  // a shown interstitial covers the begin screen
    }
}

Routine ZelHitHelper::DelayOnMyAds() {
    Engine& e = engine();
    // Looked up afresh after every wait: the scene may change while the countdown runs.
    if (!setPartEnabled<ZelHitHelper>(e, objects::btCloseAds, false, Missing::ends) ||
        !setVisible(e, objects::btCloseAds, false, Missing::ends) || !setVisible(e, "txtAdsDelay", true, Missing::ends))
        co_return;
    for (int n = kOwnAdSeconds; n >= 1; --n) {
        if (!setText(e, "txtAdsDelay", std::to_string(n) + "\"", Missing::ends)) co_return;
        co_await Wait{1};
    }
    if (!setVisible(e, "txtAdsDelay", false, Missing::ends) ||
        !setPartEnabled<ZelHitHelper>(e, objects::btCloseAds, true, Missing::ends))
        co_return;
    setVisible(e, objects::btCloseAds, true, Missing::ends);
}

}  // namespace pd
