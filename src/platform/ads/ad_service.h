#pragma once
// The ad SDK seam, shaped by what the game's ad wrapper needs: a smart banner at the top and
// an interstitial, each loaded with a request and raising loaded, failed and leaving-app events.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/math/screen_rect.h"
#include "platform/pictures/drawn_picture.h"
#include "platform/text/strings.h"

namespace pd {

struct AdRequest {};

class AdView {
public:
    virtual ~AdView() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
    std::function<void()> onLoaded;
    std::function<void()> onFailedToLoad;
    std::function<void()> onLeavingApplication;
};

enum class AdSize { SmartBanner };
enum class AdPosition { Top };

// What the ads put over the game this frame, in screen pixels (origin bottom left): the
// renderer draws it, and tools read from it where a finger closes or clicks an ad.
struct AdsOverlay {
    struct Creative {
        std::string image;    // picture path under the assets folder
        std::string caption;  // in the player's language
        std::string link;     // where a click on it goes
        std::shared_ptr<DrawnPicture> drawn = nullptr;  // in place of the image file, a picture the game draws
    };
    struct Banner {
        Creative creative;
        ScreenRect rect;
    };
    struct Interstitial {
        Creative creative;
        ScreenRect screen;        // covered entirely
        ScreenRect creativeRect;  // image and caption; a press here is a click on the ad
        ScreenRect closeButton;   // a round face with a cross
    };
    std::optional<Banner> banner;
    std::optional<Interstitial> interstitial;
};

class AdService {
public:
    virtual ~AdService() = default;
    // Each may make none, when the service has no ads of that kind.
    virtual std::shared_ptr<AdView> createBanner(const std::string& unitId, AdSize size, AdPosition pos) = 0;
    virtual std::shared_ptr<AdView> createInterstitial(const std::string& unitId) = 0;
    // Advances loads and delivers their events, once per frame on the main thread. Events are
    // raised only from here, never from inside load(), so a handler subscribed right after the
    // request still hears its answer.
    virtual void update(double realSeconds) = 0;
    // True while an interstitial covers the screen; presses then go to the ad, not the game.
    virtual bool coversScreen() const = 0;
    // A press while the ad covers the screen, or on the banner (pixels, origin bottom left).
    // True when the ad took it.
    virtual bool press(float x, float y, float width, float height) = 0;
    // What to draw over a screen of this size (pixels) now.
    virtual AdsOverlay overlay(float width, float height) const = 0;
    // The ads' own words in the player's language; ads that bring none ignore it.
    virtual void speak(const Strings&) {}
    // Time a frame can spare (more when nothing on screen moved): ads may spend up to `seconds` of
    // it getting ready what they will show.
    virtual void spareTime(double /*seconds*/) {}
};

// A build with no ad SDK: it makes no ads, so nothing covers the screen, takes a press or is drawn.
class NullAdService : public AdService {
public:
    std::shared_ptr<AdView> createBanner(const std::string&, AdSize, AdPosition) override { return nullptr; }
    std::shared_ptr<AdView> createInterstitial(const std::string&) override { return nullptr; }
    void update(double) override {}
    bool coversScreen() const override { return false; }
    bool press(float, float, float, float) override { return false; }
    AdsOverlay overlay(float, float) const override { return {}; }
};

}  // namespace pd
