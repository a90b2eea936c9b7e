// Between games: fresh ad requests at every game start, and after every second game over the
// interstitial, or the game's own ad screen with a five-second countdown when none has loaded.
#include "scoring/scene_parts.h"
#include "scoring/zel_ads_helper.h"
#include "screens/zel_hit_helper.h"
#include "state/keys.h"
#include "state/object_names.h"

namespace pd {

namespace {
constexpr const char* kAdDue = "2";
constexpr const char* kNoAdDue = "1";
constexpr double kGameOverLeaves = 1.5;
constexpr int kOwnAdSeconds = 5;
}  // namespace

Routine ZelHitHelper::RequestForAds(std::string ads_name) {
    try {
        if (ads_name == "Interstitial") adsWrapper(engine()).RequestInterstitial();
        if (ads_name == "Banner") adsWrapper(engine()).RequestBanner();
    } catch (const MissingPart&) {
    }
    co_await Wait{0.001};
}

Routine ZelHitHelper::DelayOnGameOverHiding() {
    Prefs& prefs = engine().prefs();
    myScreenManager(screens::onAdMobAds);
    co_await Wait{kGameOverLeaves};
    try {
        if (prefs.getString(keys::AdsEach2, kNoAdDue) == kAdDue) {
            adsWrapper(engine()).myAdsShow();
            prefs.setString(keys::AdsEach2, kNoAdDue);
        } else {
            prefs.setString(keys::AdsEach2, kAdDue);
            prefs.setString(keys::AdsShown, values::yes);
        }
    } catch (const MissingPart&) {
        co_return;
    }
    if (prefs.getString(keys::AdsShown, values::no) == values::no) {
        myScreenManager(screens::onAds);
        myDelayOnMyAds.clear();
        myDelayOnMyAds = startRoutine(DelayOnMyAds());
    } else {
        prefs.setString(keys::game_status, screens::onAdMobAds);
        myScreenManager(screens::onBegin);  // a shown interstitial covers the begin screen
    }
}

Routine ZelHitHelper::DelayOnMyAds() {
    Engine& e = engine();
    try {
        // Looked up afresh after every wait: the scene may change while the countdown runs.
        hitHelperOf(e, objects::btCloseAds).setEnabled(false);
        rendererOf(e, objects::btCloseAds).setVisible(false);
        rendererOf(e, "txtAdsDelay").setVisible(true);
        for (int n = kOwnAdSeconds; n >= 1; --n) {
            labelOf(e, "txtAdsDelay").text = std::to_string(n) + "\"";
            co_await Wait{1};
        }
        rendererOf(e, "txtAdsDelay").setVisible(false);
        hitHelperOf(e, objects::btCloseAds).setEnabled(true);
        rendererOf(e, objects::btCloseAds).setVisible(true);
    } catch (const MissingPart&) {
    }
}

}  // namespace pd
