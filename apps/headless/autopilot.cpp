#include "headless/autopilot.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <stdexcept>

#include "state/keys.h"

namespace pd {

namespace {

constexpr float kPush = 60;  // the impulse of one push
// A human taps a few times a second at most.
constexpr int kMinFramesBetweenTaps = 6;
// Slower than this the fly is given a push anyway, so that it keeps sweeping the arena.
constexpr float kKeepMovingSpeed = 10;
// How far ahead a coast is followed, in physics steps, and when it counts as over.
constexpr int kHorizonSteps = 150;
constexpr float kStoppedSpeed = 0.5f;
// A coast must reach this far into a bubble to count, as bubbles drift meanwhile.
constexpr float kHitDepth = 1;
constexpr float kGravity = 9.81f;

Vec3 horizontal(Vec3 v) { return {v.x, 0, v.z}; }

template <class C>
C* componentOf(GameObject* o) {
    return o ? o->get<C>() : nullptr;
}

}  // namespace

bool Autopilot::readScene() {
    Scene& scene = driver_.engine().scene();
    GameObject* capsule = scene.find("Capsule");
    GameObject* body = scene.find("buratos");
    GameObject* cone = scene.find("Cone");
    GameObject* torus = scene.find("Torus");
    GameObject* centre = scene.find("SpherePound");
    auto* rb = componentOf<RigidBody>(capsule);
    auto* bodyCollider = componentOf<SphereCollider>(body);
    if (!rb || !bodyCollider || !cone || !torus || !centre || rb->mass <= 0) return false;

    // Everything in the frame of the fly-and-bubbles arena, where the fly mirrors the capsule.
    Vec3 c = centre->transform().position();
    Vec3 fly = body->transform().position() - c;
    now_ = {fly.x, fly.z, rb->velocity.x, rb->velocity.z};
    Vec3 d = horizontal(torus->transform().position() - cone->transform().position()).normalized();
    pushX_ = d.x * kPush / rb->mass;
    pushZ_ = d.z * kPush / rb->mass;
    drag_ = std::max(rb->drag, 0.f);
    flyRadius_ = bodyCollider->worldRadius();
    // Sliding on the water costs speed as the two surfaces' mean friction says.
    GameObject* water = scene.find("auto_export/center10x");
    auto* floor = componentOf<Collider>(water);
    auto* own = componentOf<Collider>(capsule);
    friction_ = floor && own ? (floor->friction + own->friction) * 0.5f : 0;

    bubbles_.clear();
    for (GameObject* o : scene.all())
        if (o->name().find("(Bubs)") != std::string::npos)
            if (auto* s = o->get<SphereCollider>(); s && s->live()) {
                Vec3 p = s->worldCenter() - c;
                bubbles_.push_back({p.x, p.z, s->worldRadius()});
            }
    return true;
}

float Autopilot::gapToNearest(float x, float z) const {
    float best = INFINITY;
    for (const Disc& b : bubbles_) best = std::min(best, std::hypot(b.x - x, b.z - z) - b.radius - flyRadius_);
    return best;
}

int Autopilot::stepsToHit(Flight f) const {
    float dt = static_cast<float>(driver_.engine().fixedDeltaTime());
    float brake = friction_ * kGravity * dt;
    for (int n = 1; n <= kHorizonSteps; ++n) {
        float k = 1 / (1 + drag_ * dt);
        f.vx *= k;
        f.vz *= k;
        float speed = std::hypot(f.vx, f.vz);
        if (speed < kStoppedSpeed) return -1;
        float slow = std::max(speed - brake, 0.f) / speed;
        f.vx *= slow;
        f.vz *= slow;
        f.x += f.vx * dt;
        f.z += f.vz * dt;
        if (gapToNearest(f.x, f.z) < -kHitDepth) return n;
    }
    return -1;
}

bool Autopilot::wantsTap() {
    ++framesSinceTap_;
    if (framesSinceTap_ < kMinFramesBetweenTaps || !readScene() || bubbles_.empty()) return false;
    Flight pushed{now_.x, now_.z, now_.vx + pushX_, now_.vz + pushZ_};
    int withTap = stepsToHit(pushed);
    int without = stepsToHit(now_);
    bool tap = withTap > 0 && (without < 0 || withTap < without);
    if (!tap && std::hypot(now_.vx, now_.vz) < kKeepMovingSpeed) tap = true;
    if (tap) framesSinceTap_ = 0;
    return tap;
}

AutopilotGame playAutopilotGame(const AutopilotOptions& options, uint64_t seed) {
    DriverOptions d;
    d.seed = seed;
    d.assetsDir = options.assetsDir;
    d.tape = options.tape;
    if (options.level != values::Day) {
        d.initialStore[keys::myLevelName] = options.level;
        d.initialStore[keys::high(values::Day, keys::suffix::placeDoneCount(1))] = 1;
    }
    GameDriver driver(d);
    auto status = [&] { return driver.prefs().getString(keys::game_status, ""); };
    driver.wait(1);
    driver.press("btStart");
    driver.wait(0.6);
    driver.press("btPanel");
    if (status() != screens::onRun) throw std::runtime_error("the game did not start (" + status() + ")");

    AutopilotGame g;
    g.seed = seed;
    Autopilot pilot(driver);
    double start = driver.engine().time();
    while (status() == screens::onRun && driver.engine().time() - start < options.maxGameSeconds) {
        if (!options.neverTap && pilot.wantsTap()) {
            driver.press("btPanel");
            ++g.taps;
        }
        driver.frames(1);
    }
    g.wave = driver.prefs().getInt(keys::bubbles_are_present, 0);
    g.seconds = driver.engine().time() - start;
    return g;
}

double runAutopilot(const AutopilotOptions& options, std::ostream& out) {
    double sum = 0;
    for (int i = 0; i < options.games; ++i) {
        AutopilotGame g = playAutopilotGame(options, options.seed + i);
        sum += g.wave;
        out << "game " << (i + 1) << " seed " << g.seed << ": wave " << g.wave << " (" << g.taps << " taps, "
            << std::fixed << std::setprecision(1) << g.seconds << " s)\n";
    }
    double average = options.games > 0 ? sum / options.games : 0;
    out << (options.neverTap ? "never-tap player" : "autopilot") << ", level " << options.level << ", "
        << options.games << " games from seed " << options.seed << ": average wave " << std::fixed
        << std::setprecision(2) << average << "\n";
    return average;
}

}  // namespace pd
