#include "headless/driver.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "game/game.h"
#include "house_ads/house_ads.h"
#include "sqlite/sqlite_prefs.h"
#include "state/object_names.h"

namespace pd {

namespace {
// The game's own house ads, answering every request after a short wait as a network would.
std::shared_ptr<AdService> houseAds(const DriverOptions& o, uint64_t seed) {
    auto ads = HouseAdService::fromAssets(o.assetsDir, {.loadDelay = o.adsDelay, .fillRate = o.adsFill, .seed = seed});
    if (o.openLink) ads->setLinkOpener(o.openLink);
    return ads;
}
}  // namespace

Replay recordingHeader(const DriverOptions& o, uint64_t seed) {
    Replay r;
    r.seed = seed;
    r.adsDelay = o.adsDelay;
    r.adsFill = o.adsFill;
    return r;
}

GameDriver::GameDriver(DriverOptions options)
    : options_(std::move(options)), width_(options_.width), height_(options_.height) {
    if (options_.prefsPath == ":memory:") {
        auto store = std::make_shared<MemoryPrefsBackend>();
        store->table_ = options_.initialStore;
        memoryStore_ = store;
    }
    boot();
}

GameDriver::~GameDriver() {
    if (options_.tape) options_.tape->close(*this);
}

void GameDriver::boot() {
    engine_.reset();  // the old run closes its store before the new one opens it
    EngineConfig cfg;
    cfg.assetsDir = options_.assetsDir;
    cfg.prefs = memoryStore_ ? memoryStore_ : std::make_shared<SqlitePrefsBackend>(options_.prefsPath);
    cfg.audio = options_.audio;
    // Each run of the app draws other random numbers, as a real restart would.
    cfg.seed = options_.seed + runs_++ * 7919;
    if (options_.tape) options_.tape->boot(options_, cfg.seed, cfg.prefs->load());
    cfg.ads = options_.ads ? options_.ads() : houseAds(options_, cfg.seed);
    cfg.width = width_;
    cfg.height = height_;
    cfg.webBuild = options_.webBuild;
    cfg.diagnostics = options_.diagnostics;
    cfg.safeInsets = options_.safeInsets;
    cfg.openLink = options_.openLink;
    cfg.language = options_.language;
    cfg.version = POPDOME_VERSION;
    cfg.bestRuns = options_.bestRuns;
    cfg.share = options_.share;
    uint64_t seed = cfg.seed;
    engine_ = game::start(std::move(cfg));
    if (options_.record) engine_->startRecording(recordingHeader(options_, seed));
    engine_->frame(0);
}

GameObject* GameDriver::findAny(const std::string& name) {
    for (GameObject* o : engine_->scene().all(true))
        if (o->name() == name) return o;
    return nullptr;
}

Vec3 GameDriver::screenPointOf(GameObject& o) {
    if (!o.get<Collider>()) throw std::runtime_error("object " + o.name() + " has no collider");
    std::optional<Vec3> p = engine_->screenPointOf(o);
    if (!p) throw std::runtime_error("the scene has no main camera");
    return *p;
}

void GameDriver::press(const std::string& name) {
    GameObject* o = find(name);
    if (!o) throw std::runtime_error("no active object named " + name);
    Vec3 p = screenPointOf(*o);
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > width_ || p.y > height_)
        throw std::runtime_error("object " + name + " is off screen");
    tap(p.x, p.y);
}

void GameDriver::tap(float x, float y) {
    if (options_.tape) options_.tape->press(x, y);
    engine_->press(x, y);
}

void GameDriver::act(InputAction action) {
    if (options_.tape) options_.tape->action(action);
    engine_->act(action);
}

void GameDriver::wait(double seconds) { frames(static_cast<int>(std::lround(seconds / kFrame))); }

void GameDriver::frames(int n, double frameSeconds) {
    if (options_.tape && n > 0) options_.tape->frames(n, frameSeconds);
    for (int i = 0; i < n; ++i) engine_->frame(frameSeconds);
}

void GameDriver::steps(int n) { frames(n, engine_->fixedDeltaTime()); }

void GameDriver::restart() { boot(); }

void GameDriver::leave() {
    if (options_.tape) options_.tape->leave();
    game::pauseOnLeaving(*engine_);
}

void GameDriver::parkTheFly() {
    GameObject* capsule = find(objects::Capsule);
    RigidBody* body = capsule ? capsule->get<RigidBody>() : nullptr;
    if (!body) throw std::runtime_error("no capsule with a rigid body to park");
    body->isKinematic = true;
    body->velocity = {};
    capsule->transform().setPosition(capsule->transform().position() - Vec3{300, 0, 300});
}

void GameDriver::screen(int width, int height) {
    if (options_.tape) options_.tape->screen(width, height);
    width_ = width;
    height_ = height;
    engine_->setScreenSize(width, height);
}

void GameDriver::setPref(const std::string& key, const PrefValue& value) {
    if (options_.tape) options_.tape->pref(key, value);
    std::visit([&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int32_t>) prefs().setInt(key, v);
        else if constexpr (std::is_same_v<T, float>) prefs().setFloat(key, v);
        else prefs().setString(key, v);
    }, value);
}

void GameDriver::setHouseAds(double delay, double fill) {
    if (options_.tape) options_.tape->houseAds(delay, fill);
    options_.adsDelay = delay;
    options_.adsFill = fill;
}

}  // namespace pd
