#pragma once
// The shipped ad service: the game's own creatives from assets/ads/, each request filled after a
// load delay with a chance of the fill rate. The renderer draws what overlay() returns: a banner at
// the top of the screen and an interstitial that covers it with a close button.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/core/random.h"

namespace pd {

struct HouseCreative {
    std::string image;    // path under the assets folder
    std::string english;  // the caption as the creatives file has it
    std::string caption;  // the caption shown, in the player's language
    std::string link;     // http:// or https://
    std::shared_ptr<DrawnPicture> drawn = nullptr;  // in place of the image file, a picture the game draws
};

// Reads <assetsDir>/ads/creatives.json, where a creative names an image file or a picture the game
// draws; throws AssetError naming the file, line and field.
std::vector<HouseCreative> loadHouseCreatives(const std::string& assetsDir);

struct HouseAdsSettings {
    double loadDelay = 1.0;  // seconds of real time from a request to its answer
    double fillRate = 1.0;   // share of requests answered with a creative; the rest fail
    uint64_t seed = 1;
};

class HouseAdService : public AdService {
public:
    using LinkOpener = std::function<void(const std::string& url)>;
    using Log = std::function<void(const std::string& line)>;

    HouseAdService(std::vector<HouseCreative> creatives, HouseAdsSettings settings);
    ~HouseAdService() override;
    static std::shared_ptr<HouseAdService> fromAssets(const std::string& assetsDir, HouseAdsSettings settings);

    // Opens a clicked creative's link (already checked to be http or https); none opens nothing.
    void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }
    // Screen pixels per CSS pixel (a phone's device pixel ratio), which the ads are sized in.
    void setPixelDensity(float density) { density_ = density > 0 ? density : 1; }
    // Where refusals are written, one line each; stderr by default.
    void setLog(Log log) { log_ = std::move(log); }

    std::shared_ptr<AdView> createBanner(const std::string& unitId, AdSize size, AdPosition pos) override;
    std::shared_ptr<AdView> createInterstitial(const std::string& unitId) override;
    void update(double realSeconds) override;
    bool coversScreen() const override;
    bool press(float x, float y, float width, float height) override;
    void speak(const Strings& strings) override;
    // Draws the creatives' pictures a band at a time, one picture after another.
    void spareTime(double seconds) override;
    AdsOverlay overlay(float width, float height) const override;

    const std::vector<HouseCreative>& creatives() const { return creatives_; }

private:
    class View;
    std::shared_ptr<AdView> create(bool interstitial);
    std::vector<std::shared_ptr<View>> liveViews() const;
    std::shared_ptr<View> shownInterstitial() const;
    std::shared_ptr<View> shownBanner() const;
    void answer(View& view);
    void click(View& view);

    std::vector<HouseCreative> creatives_;
    HouseAdsSettings settings_;
    Random random_;
    LinkOpener openLink_;
    Log log_;
    float density_ = 1;
    std::vector<std::weak_ptr<View>> views_;  // the wrapper owns its ads; a dropped ad is gone
};

}  // namespace pd
