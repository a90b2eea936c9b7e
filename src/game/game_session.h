#pragma once
// The game as every app runs it: one run of the app after another on the backends the app hands
// over, each run booting on the same store with fresh random numbers, as a real restart would;
// frames, presses and the screen's size go to the run of the moment.
#include <functional>
#include <memory>
#include <string>

#include "house_ads/house_ads.h"
#include "platform/engine/engine.h"

namespace pd {

struct SessionOptions {
    std::string assetsDir = "assets";
    // Opens the store for each run, once the run before has closed its own; empty keeps one store
    // in memory for every run, holding `initialStore` at first.
    std::function<std::shared_ptr<PrefsBackend>()> openStore;
    PrefTable initialStore;
    uint64_t seed = 1;
    int width = 390, height = 844;
    bool webBuild = false;
    bool diagnostics = false;  // the diagnostic label is drawn
    SafeInsets safeInsets;
    std::string language = kEnglish;  // the words on screen (platform/text)
    // Makes the ad service for each run; empty gives the house ads, which answer each request
    // after `adsDelay` seconds, filled at the rate `adsFill`.
    std::function<std::shared_ptr<AdService>()> ads;
    double adsDelay = 1.0, adsFill = 1.0;
    // Opens the link of a house ad the player clicks and the game's own (the rate button's);
    // empty opens nothing.
    LinkOpener openLink;
    std::shared_ptr<AudioDevice> audio;
    // Where the app keeps its best runs and how it shares a result; none unless given.
    std::shared_ptr<BestRunStore> bestRuns;
    std::shared_ptr<ShareService> share;
    // Each run records itself, as the player's app does (for its best runs).
    bool record = false;
    // Hears each run start with these options, seeded `seed`, on a store that holds `store`,
    // before the game loads.
    std::function<void(const SessionOptions& options, uint64_t seed, const PrefTable& store)> booting;
};

class GameSession {
public:
    // Boots the first run and plays its start, a frame of no length; throws AssetError on a
    // broken asset and what the store throws when it cannot be opened.
    explicit GameSession(SessionOptions options);

    Engine& engine() { return *engine_; }
    // What the following runs boot with (from the next restart).
    SessionOptions& options() { return options_; }
    // The house ads of this run; null when the app made the ad service.
    HouseAdService* houseAds() { return houseAds_.get(); }
    int width() const { return options_.width; }
    int height() const { return options_.height; }

    void frame(double seconds) { engine_->frame(seconds); }
    void press(float x, float y) { engine_->press(x, y); }
    void act(InputAction action) { engine_->act(action); }
    // The app closes and starts again on the same store.
    void restart() { boot(); }
    // The player leaves the app: the page is hidden, the window minimised or unfocused.
    void leave();
    // The screen turns or is resized; later runs start on it too.
    void screen(int width, int height);
    void setSafeInsets(SafeInsets insets);

private:
    void boot();
    SessionOptions options_;
    std::shared_ptr<PrefsBackend> memoryStore_;
    std::shared_ptr<HouseAdService> houseAds_;
    std::unique_ptr<Engine> engine_;
    uint64_t runs_ = 0;
};

}  // namespace pd
