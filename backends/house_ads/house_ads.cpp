#include "house_ads/house_ads.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/core/web_link.h"
#include "platform/resources/asset_node.h"

namespace pd {

namespace {

constexpr double kDueEpsilon = 1e-9;

// A refused link goes into a one-line log entry whatever it holds.
std::string printable(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return r;
}

// Where the ads sit on a screen of this size; presses and drawing share it.
struct Layout {
    ScreenRect banner, screen, creative, close;
};

// Sizes are in CSS pixels (points on a phone): `density` screen pixels each.
Layout layoutFor(float w, float h, float density) {
    float cssWidth = w / density, cssHeight = h / density;
    // A smart banner: 50 high on a phone, 32 on a short screen, 90 on one a leaderboard fits.
    float bannerHeight = density * (cssHeight <= 400 ? 32.0f : cssWidth >= 728 ? 90.0f : 50.0f);
    // A close button a finger can hit: at least 44 across.
    float closeSide = std::max(44.0f * density, 0.08f * std::min(w, h));
    float margin = closeSide * 0.25f;
    Layout l;
    l.banner = {0, h - bannerHeight, w, bannerHeight};
    l.screen = {0, 0, w, h};
    l.creative = {0.1f * w, 0.2f * h, 0.8f * w, 0.6f * h};
    l.close = {w - closeSide - margin, h - closeSide - margin, closeSide, closeSide};
    return l;
}

}  // namespace

std::vector<HouseCreative> loadHouseCreatives(const std::string& assetsDir) {
    auto doc = AssetDocument::load(assetsDir + "/ads/creatives.json");
    std::vector<HouseCreative> creatives;
    std::map<std::string, std::shared_ptr<DrawnPicture>> drawn;  // creatives of one picture draw it once
    for (const AssetNode& n : AssetNode::root(doc).at("creatives").items()) {
        HouseCreative c{n.has("drawn") ? "" : n.str("image"), n.str("caption"), n.str("caption"), n.str("link")};
        if (n.has("drawn")) {
            if (n.has("image")) n.fail("drawn", "a creative has an image file or a drawn picture, not both");
            std::string name = n.str("drawn");
            auto& picture = drawn[name];
            if (!picture) picture = DrawnPicture::named(name);
            if (!picture) n.fail("drawn", "the game draws no picture named " + name + " (it draws " + DrawnPicture::names() + ")");
            c.drawn = picture;
        } else if (!std::filesystem::is_regular_file(std::filesystem::path(assetsDir) / c.image)) {
            n.fail("image", "no file " + c.image + " in the assets folder");
        }
        // A bad link costs only its own creative; the others still serve.
        try {
            if (!isWebLink(c.link)) n.fail("link", "an ad opens only http:// and https:// links to a host; skipped it");
        } catch (const AssetError& e) {
            std::fprintf(stderr, "popdome: %s\n", e.what());
            continue;
        }
        creatives.push_back(std::move(c));
    }
    return creatives;
}

// One banner or interstitial. Its answer comes from the service's update, never from inside
// load(), so the wrapper may subscribe right after requesting.
class HouseAdService::View : public AdView {
public:
    enum class State { Idle, Loading, Loaded, Failed, Destroyed };
    View(bool interstitial, double loadDelay) : isInterstitial(interstitial), loadDelay_(loadDelay) {}

    void load(const AdRequest&) override {
        if (state == State::Destroyed) return;
        state = State::Loading;
        remaining = loadDelay_;
        spent = false;
    }
    // An interstitial is shown once; after that it no longer counts as loaded.
    bool isLoaded() const override { return state == State::Loaded && !spent; }
    void show() override {
        if (state == State::Destroyed) return;
        if (!isInterstitial) {
            shown = true;  // a banner appears once it has loaded
        } else if (isLoaded()) {
            shown = true;
            spent = true;
        }
    }
    void hide() override { shown = false; }
    void destroy() override {
        state = State::Destroyed;
        shown = false;
    }
    bool visible() const { return shown && state == State::Loaded; }

    const bool isInterstitial;
    State state = State::Idle;
    double remaining = 0;
    size_t creative = 0;
    bool shown = false;
    bool spent = false;

private:
    double loadDelay_;
};

HouseAdService::HouseAdService(std::vector<HouseCreative> creatives, HouseAdsSettings settings)
    : creatives_(std::move(creatives)), settings_(settings), random_(settings.seed),
      log_([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }) {}

HouseAdService::~HouseAdService() = default;

std::shared_ptr<HouseAdService> HouseAdService::fromAssets(const std::string& assetsDir, HouseAdsSettings settings) {
    return std::make_shared<HouseAdService>(loadHouseCreatives(assetsDir), settings);
}

void HouseAdService::speak(const Strings& strings) {
    for (HouseCreative& c : creatives_) c.caption = strings(c.english);
}

void HouseAdService::spareTime(double seconds) {
    for (HouseCreative& c : creatives_)
        if (c.drawn && !c.drawn->whole()) {
            c.drawn->drawFor(seconds);
            return;
        }
}

std::shared_ptr<AdView> HouseAdService::createBanner(const std::string&, AdSize, AdPosition) { return create(false); }

std::shared_ptr<AdView> HouseAdService::createInterstitial(const std::string&) { return create(true); }

std::shared_ptr<AdView> HouseAdService::create(bool interstitial) {
    std::erase_if(views_, [](const std::weak_ptr<View>& v) { return v.expired(); });
    auto view = std::make_shared<View>(interstitial, settings_.loadDelay);
    views_.push_back(view);
    return view;
}

std::vector<std::shared_ptr<HouseAdService::View>> HouseAdService::liveViews() const {
    std::vector<std::shared_ptr<View>> live;
    for (const auto& w : views_)
        if (auto v = w.lock(); v && v->state != View::State::Destroyed) live.push_back(v);
    return live;
}

void HouseAdService::update(double realSeconds) {
    // Most frames no ad is loading: they make no list of the views.
    auto loading = [](const std::weak_ptr<View>& w) {
        auto v = w.lock();
        return v && v->state == View::State::Loading;
    };
    if (std::none_of(views_.begin(), views_.end(), loading)) return;
    // Handlers may request or destroy ads; they see the views as they were at the start.
    for (const auto& v : liveViews()) {
        if (v->state != View::State::Loading) continue;
        v->remaining -= realSeconds;
        if (v->remaining <= kDueEpsilon) answer(*v);
    }
}

void HouseAdService::answer(View& view) {
    double fill = settings_.fillRate;
    bool filled = !creatives_.empty() && (fill >= 1 || (fill > 0 && random_.range(0, 1) < fill));
    if (filled) {
        view.creative = static_cast<size_t>(random_.rangeInt(0, static_cast<int>(creatives_.size()) - 1));
        view.state = View::State::Loaded;
    } else {
        view.state = View::State::Failed;
    }
    auto handler = filled ? view.onLoaded : view.onFailedToLoad;
    if (handler) handler();
}

std::shared_ptr<HouseAdService::View> HouseAdService::shownInterstitial() const {
    auto live = liveViews();
    auto it = std::find_if(live.rbegin(), live.rend(), [](const auto& v) { return v->isInterstitial && v->visible(); });
    return it == live.rend() ? nullptr : *it;
}

std::shared_ptr<HouseAdService::View> HouseAdService::shownBanner() const {
    auto live = liveViews();
    auto it = std::find_if(live.rbegin(), live.rend(), [](const auto& v) { return !v->isInterstitial && v->visible(); });
    return it == live.rend() ? nullptr : *it;
}

bool HouseAdService::coversScreen() const { return shownInterstitial() != nullptr; }

bool HouseAdService::press(float x, float y, float width, float height) {
    Layout l = layoutFor(width, height, density_);
    if (auto ad = shownInterstitial()) {
        // Nothing reaches the game while the interstitial covers it.
        if (l.close.contains(x, y)) ad->shown = false;
        else if (l.creative.contains(x, y)) click(*ad);
        return true;
    }
    auto banner = shownBanner();
    if (!banner || !l.banner.contains(x, y)) return false;
    click(*banner);
    return true;
}

void HouseAdService::click(View& view) {
    const std::string& link = creatives_[view.creative].link;
    if (!isWebLink(link)) {
        log_("house ads: refused to open \"" + printable(link) + "\": an ad opens only http and https links");
        return;
    }
    auto leaving = view.onLeavingApplication;
    if (leaving) leaving();
    if (openLink_) openLink_(link);
}

AdsOverlay HouseAdService::overlay(float width, float height) const {
    Layout l = layoutFor(width, height, density_);
    auto shown = [this](const View& v) {
        const HouseCreative& c = creatives_[v.creative];
        return AdsOverlay::Creative{c.image, c.caption, c.link, c.drawn};
    };
    AdsOverlay o;
    if (auto b = shownBanner()) o.banner = AdsOverlay::Banner{shown(*b), l.banner};
    if (auto i = shownInterstitial()) o.interstitial = AdsOverlay::Interstitial{shown(*i), l.screen, l.creative, l.close};
    return o;
}

}  // namespace pd
