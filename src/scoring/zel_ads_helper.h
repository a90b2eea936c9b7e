#pragma once
// On "cubeAds": owns the banner and the interstitial of the ad service.
#include <memory>
#include <string>

#include "platform/engine/engine.h"

namespace pd {

class ZelAdsHelper : public Behaviour {
public:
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
};

}  // namespace pd
