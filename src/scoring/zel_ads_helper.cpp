#include "scoring/zel_ads_helper.h"

#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

ZelAdsHelper* adsWrapperOf(Engine& engine) { return partOf<ZelAdsHelper>(engine, objects::cubeAds); }

namespace {
// Shown by bannerShow only on a device where no banner was ever requested.
constexpr const char* kBannerNeverRequested = "хз";

void release(std::shared_ptr<AdView>& ad) {
    if (!ad) return;
    ad->destroy();
    ad->onLoaded = nullptr;
    ad->onFailedToLoad = nullptr;
    ad->onLeavingApplication = nullptr;
}
}  // namespace

// A service with no ads (a build with no ad SDK) makes none and both fields stay empty, which
// every other operation already handles.
void ZelAdsHelper::RequestBanner() {
    bannerV = engine().ads().createBanner(banner_ads_int_id, AdSize::SmartBanner, AdPosition::Top);
    if (!bannerV) return;
    bannerV->load(AdRequest{});
    engine().prefs().setString(keys::BannerLoaded, values::no);
    bannerV->onLoaded = [this] { HandleAdLoadedBanner(); };
    bannerV->onFailedToLoad = [this] { HandleAdFailedToLoad(); };
    bannerV->onLeavingApplication = [this] { HandleOnAdLeavingApplicationBanner(); };
    bannerV->hide();
}

void ZelAdsHelper::RequestInterstitial() {
    interstitial = engine().ads().createInterstitial(ads_int_id);
    if (!interstitial) return;
    interstitial->load(AdRequest{});
    interstitial->onFailedToLoad = [this] { HandleAdFailedToLoad(); };
    interstitial->onLeavingApplication = [this] { HandleOnAdLeavingApplication(); };
}

void ZelAdsHelper::myAdsShow() {
    if (!interstitial) {
        setInfo("interstitial is null");
    } else if (!interstitial->isLoaded()) {
        setInfo("interstitial wasn't loaded yet");
    } else {
        interstitial->show();
        setInfo("interstitial.IsLoaded()");
        engine().prefs().setString(keys::AdsShown, values::yes);
    }
}

void ZelAdsHelper::bannerShow() {
    if (bannerV) bannerV->show();
    setInfo("BannerLoaded = " + engine().prefs().getString(keys::BannerLoaded, kBannerNeverRequested));
}

void ZelAdsHelper::bannerHide() {
    if (!bannerV) {
        setInfo("banner == null");
        return;
    }
    bannerV->hide();
    setInfo("bannerHide()");
}

// The fields keep the destroyed ads: a destroyed ad reports itself not loaded and shows nothing.
void ZelAdsHelper::myAdsDestroy() {
    if (interstitial) interstitial->destroy();
    if (bannerV) bannerV->destroy();
}

// The scene ends: both ads go, and no event of theirs can reach this behaviour afterwards.
void ZelAdsHelper::onDestroy() {
    release(interstitial);
    release(bannerV);
}

void ZelAdsHelper::HandleAdLoadedBanner() { engine().prefs().setString(keys::BannerLoaded, values::yes); }

// A failed load needs no action: the interlude falls back to the own ad screen.
void ZelAdsHelper::HandleAdFailedToLoad() {}

void ZelAdsHelper::HandleOnAdLeavingApplication() { engine().prefs().setString(keys::ClickedOnAds, values::yes); }

void ZelAdsHelper::HandleOnAdLeavingApplicationBanner() {
    engine().prefs().setString(keys::BannerClicked, values::yes);
}

// A scene without the diagnostics label only loses the diagnostic line.
void ZelAdsHelper::setInfo(const std::string& text) {
    setText(engine(), objects::txtAdsInfo, text, Missing::skips);
}

}  // namespace pd
