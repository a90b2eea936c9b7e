/*
 * Scripts ad loads against a clock the test moves by hand. The service builds each view with the
 * outcome and delay set at that moment and keeps it in one list; update() passes elapsed time to
 * the views in that list, and a load ends inside that call, through the view's callbacks. The
 * queries below read the same list, so a test can look at a view after the game has let go of it.
 */
#pragma once
// A scripted ad service for tests: loads succeed, fail or hang, after a chosen delay.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"

namespace pd::testing {

enum class AdOutcome { Succeed, Fail, Hang };

class FakeAdView : public AdView {
public:
    FakeAdView(std::string unit, bool interstitial, AdOutcome outcome, double delay)
        : unitId(std::move(unit)), isInterstitial(interstitial), outcome_(outcome), delay_(delay) {}
    void load(const AdRequest&) override {
        ++loads;
        loading_ = true;
        // Restarts the delay, so a second load during a pending one waits the full time again.
        elapsed_ = 0;
    }
    bool isLoaded() const override { return loaded_ && !destroyed; }
    void show() override {
        if (!destroyed) shown = true;
    }
    void hide() override { shown = false; }
    void destroy() override {
        destroyed = true;
        shown = false;
    }
    void advance(double dt) {
        if (!loading_ || destroyed) return;
        elapsed_ += dt;
        // The small slack absorbs rounding: 25 steps of 0.02 finish a 0.5 delay even if their sum
        // lands just under it. A hanging load stays pending and calls nothing back.
        if (elapsed_ + 1e-9 < delay_ || outcome_ == AdOutcome::Hang) return;
        // Cleared before the callbacks, so that one which calls load() again starts a new wait
        // instead of having it wiped.
        loading_ = false;
        if (outcome_ == AdOutcome::Succeed) {
            loaded_ = true;
            if (onLoaded) onLoaded();
        } else if (onFailedToLoad) {
            onFailedToLoad();
        }
    }
    // The player taps the creative and leaves the app.
    void click() {
        if (onLeavingApplication) onLeavingApplication();
    }
    std::string unitId;
    bool isInterstitial;
    bool shown = false;
    bool destroyed = false;
    int loads = 0;

private:
    AdOutcome outcome_;
    double delay_;
    double elapsed_ = 0;
    bool loading_ = false;
    bool loaded_ = false;
};

class FakeAdService : public AdService {
public:
    AdOutcome bannerOutcome = AdOutcome::Succeed;
    AdOutcome interstitialOutcome = AdOutcome::Succeed;
    double loadDelay = 0.5;
    // Destroyed views stay here, which keeps the raw pointers handed out below valid.
    std::vector<std::shared_ptr<FakeAdView>> created;
    int pressesTaken = 0;

    std::shared_ptr<AdView> createBanner(const std::string& unitId, AdSize, AdPosition) override {
        return make(unitId, false, bannerOutcome);
    }
    std::shared_ptr<AdView> createInterstitial(const std::string& unitId) override {
        return make(unitId, true, interstitialOutcome);
    }
    void update(double realSeconds) override {
        for (auto& v : created) v->advance(realSeconds);
    }
    bool coversScreen() const override { return shownInterstitial() != nullptr; }
    bool press(float, float, float, float) override {
        // A press is taken only while an interstitial shows, wherever it lands; a banner never
        // takes one.
        if (!coversScreen()) return false;
        ++pressesTaken;
        return true;
    }
    // The fake has no pictures: the tests that draw ads use the house ads.
    AdsOverlay overlay(float, float) const override { return {}; }
    FakeAdView* shownInterstitial() const {
        for (auto& v : created)
            if (v->isInterstitial && v->shown) return v.get();
        return nullptr;
    }
    // Views of one kind that are not destroyed.
    int live(bool interstitial) const {
        int n = 0;
        for (auto& v : created) n += v->isInterstitial == interstitial && !v->destroyed;
        return n;
    }
    // The newest view of the kind, destroyed or not; null when none was made.
    FakeAdView* last(bool interstitial) const {
        for (auto it = created.rbegin(); it != created.rend(); ++it)
            if ((*it)->isInterstitial == interstitial) return it->get();
        return nullptr;
    }

private:
    std::shared_ptr<AdView> make(const std::string& unitId, bool interstitial, AdOutcome outcome) {
        created.push_back(std::make_shared<FakeAdView>(unitId, interstitial, outcome, loadDelay));
        return created.back();
    }
};

}  // namespace pd::testing
