#pragma once
// On "cubeAds": owns the banner and the interstitial of the ad service.
#include <memory>
#include <string>

#include "platform/engine/engine.h"

namespace pd {

class ZelAdsHelper : public Behaviour {
public:
    // The ad units the ad network issued for this app: build settings.
    static constexpr const char* ads_int_id = POPDOME_AD_INTERSTITIAL_ID;
    static constexpr const char* banner_ads_int_id = POPDOME_AD_BANNER_ID;

    std::shared_ptr<AdView> interstitial;
    std::shared_ptr<AdView> bannerV;

    void RequestBanner();
    void RequestInterstitial();
    void myAdsShow();
    void bannerShow();
    void bannerHide();
    void myAdsDestroy();
    void onDestroy() override;

    void HandleAdLoadedBanner();
    void HandleAdFailedToLoad();
    void HandleOnAdLeavingApplication();
    void HandleOnAdLeavingApplicationBanner();

private:
    void setInfo(const std::string& text);
};

// The ad wrapper always lives on "cubeAds"; nullptr when it is missing.
ZelAdsHelper* adsWrapperOf(Engine& engine);

}  // namespace pd
