/*
 * Forwards scripted input, time and settings to a game session, telling the tape first when there
 * is one. A press by name is resolved to a screen point and ends in tap, so the tape gets
 * coordinates, not names. A restart is not reported here: the booting hook put into the session's
 * options does that.
 */
#include "headless/driver.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "sqlite/sqlite_prefs.h"
#include "state/object_names.h"

namespace pd {

namespace {
// The session's options, with the store opened at the driver's path and each run heard by its tape.
SessionOptions sessionOptions(const DriverOptions& d) {
    SessionOptions o = d;
    // The path is captured by value because the lambda outlives the options it is read from.
    if (d.prefsPath != ":memory:")
        o.openStore = [path = d.prefsPath] { return std::make_shared<SqlitePrefsBackend>(path); };
    if (DriverTape* tape = d.tape)
        o.booting = [tape](const SessionOptions& run, uint64_t seed, const PrefTable& store) { tape->boot(run, seed, store); };
    return o;
}
}  // namespace

// session_ is taken from owned_, so owned_ must stay declared before it in the class.
GameDriver::GameDriver(DriverOptions options)
    : tape_(options.tape), owned_(std::make_unique<GameSession>(sessionOptions(options))), session_(owned_.get()) {}

GameDriver::GameDriver(GameSession& session) : session_(&session) {}

GameDriver::~GameDriver() {
    // The session is still alive in the destructor's body, so the tape can read the end state from
    // it.
    if (tape_) tape_->close(*this);
}

Vec3 GameDriver::screenPointOf(GameObject& o) {
    if (!o.get<Collider>()) throw std::runtime_error("object " + o.name() + " has no collider");
    std::optional<Vec3> p = engine().screenPointOf(o);
    if (!p) throw std::runtime_error("the scene has no main camera");
    return *p;
}

void GameDriver::press(const std::string& name) {
    GameObject* o = find(name);
    if (!o) throw std::runtime_error("no active object named " + name);
    Vec3 p = screenPointOf(*o);
    // The edges count as on screen: at a width of 800, x = 800 passes and 800.5 throws.
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > session_->width() || p.y > session_->height())
        throw std::runtime_error("object " + name + " is off screen");
    tap(p.x, p.y);
}

void GameDriver::tap(float x, float y) {
    if (tape_) tape_->press(x, y);
    session_->press(x, y);
}

void GameDriver::act(InputAction action) {
    if (tape_) tape_->action(action);
    session_->act(action);
}

// Rounds to whole frames: 0.5 seconds is 30 frames, while 0.008 is 0.48 of a frame and plays none.
void GameDriver::wait(double seconds) { frames(static_cast<int>(std::lround(seconds / kFrame))); }

void GameDriver::frames(int n, double frameSeconds) {
    if (tape_ && n > 0) tape_->frames(n, frameSeconds);
    for (int i = 0; i < n; ++i) session_->frame(frameSeconds);
}

void GameDriver::steps(int n) { frames(n, engine().fixedDeltaTime()); }

void GameDriver::restart() { session_->restart(); }

void GameDriver::leave() {
    if (tape_) tape_->leave();
    session_->leave();
}

void GameDriver::parkTheFly() {
    GameObject* capsule = find(objects::Capsule);
    RigidBody* body = capsule ? capsule->get<RigidBody>() : nullptr;
    if (!body) throw std::runtime_error("no capsule with a rigid body to park");
    body->isKinematic = true;
    body->velocity = {};
    // The shift is relative, so a second call moves the capsule another 300 units on both axes.
    capsule->transform().setPosition(capsule->transform().position() - Vec3{300, 0, 300});
}

void GameDriver::screen(int width, int height) {
    if (tape_) tape_->screen(width, height);
    session_->screen(width, height);
}

void GameDriver::setPref(const std::string& key, const PrefValue& value) {
    if (tape_) tape_->pref(key, value);
    prefs().set(key, value);
}

void GameDriver::setHouseAds(double delay, double fill) {
    if (tape_) tape_->houseAds(delay, fill);
    session_->options().adsDelay = delay;
    session_->options().adsFill = fill;
}

}  // namespace pd
