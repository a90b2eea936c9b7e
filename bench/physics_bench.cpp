// Cost of a physics step, of ray casts and of building a dome's collider tree, in a scene shaped
// like a game in progress: a wave of growing trigger bubbles, the kinematic fly, the play buttons,
// two dome shells and the capsule.
#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/triangle_mesh.h"
#include "platform/resources/mesh.h"

namespace pd {
namespace {

constexpr float kDomeRadius = 10;
const Vec3 kSphereZero{0, 0, 0};
// The second dome sits 40 along x. With a radius of 10 for both, the shells stay 20 apart.
const Vec3 kSpherePound{40, 0, 0};

// Owns an engine whose scene is filled by hand. One generator with a fixed seed places the bubbles
// and then aims the rays, so the same bubble count and order of calls give the same arena in each
// run.
class Arena {
public:
    explicit Arena(int bubbleCount) : engine_(config()), rng_(11) {
        // 64 x 32 quads: 4,032 triangles once the pole's slivers are dropped.
        dome_ = meshes::domeShell(kDomeRadius, 64, 32);
        floor_ = meshes::disc(kDomeRadius, 64);
        meshObject("kupol_SphereZero", dome_, kSphereZero);
        meshObject("kupol_SpherePound", dome_, kSpherePound);
        meshObject("auto_export/center10x", floor_, kSphereZero);
        addCapsule();
        addFly();
        addButtons(40);
        addBubbles(bubbleCount);
    }

    // What happens around one step in a game: the fly follows, the bubbles grow, now and then
    // a push.
    void advance() {
        ++steps_;
        float a = 0.05f * float(steps_);
        // The fly circles the second dome's centre at radius 6, 0.05 rad a step, so one round
        // takes about 126 steps.
        fly_->transform().setPosition(kSpherePound + Vec3{std::cos(a) * 6, 0.8f, std::sin(a) * 6});
        // The scale swings between 1 and 2 over about 628 steps. It stays bounded because the
        // benchmark library picks the number of steps, and endless growth would make the cost
        // depend on that number.
        float scale = 1 + 0.5f * (1 + std::sin(0.01f * float(steps_)));
        for (GameObject* b : bubbles_) b->transform().setLocalScale({scale, scale, scale});
        // The angle moves on by 8.75 rad from one push to the next, so the pushes change direction
        // instead of driving the capsule one way.
        if (steps_ % 25 == 0) capsule_->addImpulse(Vec3{std::cos(a * 7), 0, std::sin(a * 7)} * 60);
        benchmark::DoNotOptimize(engine_.physics().step(0.02f));
    }

    // Looks from 40 above and 30 behind the second dome's centre. Without spread the direction (0,
    // -0.8, 0.6) has length 1 and meets the centre after 50 units. With it y stays between -1.3
    // and -0.3, so the ray points down and normalized() never gets a zero vector.
    Ray randomRay() {
        std::uniform_real_distribution<float> spread(-0.5f, 0.5f);
        Vec3 eye = kSpherePound + Vec3{0, 40, -30};
        Vec3 dir = Vec3{spread(rng_), -0.8f + spread(rng_), 0.6f + spread(rng_)}.normalized();
        return {eye, dir};
    }

    PhysicsWorld& physics() { return engine_.physics(); }

private:
    // Static because it runs in the initialiser of engine_, before the other members exist.
    static EngineConfig config() {
        EngineConfig cfg;
        cfg.prefs = std::make_shared<MemoryPrefsBackend>();
        cfg.loadScene = false;
        return cfg;
    }

    // The collider holds the mesh's address, not a copy, so callers pass the members dome_ and
    // floor_ rather than temporaries.
    void meshObject(const char* name, const Mesh& mesh, Vec3 at) {
        GameObject& o = engine_.scene().create(name);
        o.transform().setPosition(at);
        o.transform().setRotation(Quat::euler(-90, 0, 0));
        o.setLayer(Layer::IgnoreRaycast);
        o.addComponent<MeshCollider>().mesh = &mesh;
    }

    void addCapsule() {
        GameObject& o = engine_.scene().create("Capsule");
        o.transform().setPosition({0.5f, 3, -0.5f});
        o.transform().setRotation(Quat::euler(90, 0, 0));
        o.addComponent<CapsuleCollider>();
        capsule_ = &o.addComponent<RigidBody>();
        capsule_->drag = 1.5f;
    }

    void addFly() {
        fly_ = &engine_.scene().create("buratos");
        fly_->addComponent<RigidBody>().isKinematic = true;
        fly_->addComponent<SphereCollider>().radius = 0.6f;
    }

    void addButtons(int count) {
        for (int i = 0; i < count; ++i) {
            GameObject& o = engine_.scene().create("button");
            o.transform().setPosition({-60 + 3 * float(i), 50, -50});
            o.addComponent<BoxCollider>().size = {2, 1, 0.2f};
        }
    }

    void addBubbles(int count) {
        GameObject& pound = engine_.scene().create("SpherePound");
        pound.transform().setPosition(kSpherePound);
        std::uniform_real_distribution<float> across(-7, 7), up(0.3f, 3);
        for (int i = 0; i < count; ++i) {
            GameObject& b = engine_.scene().create("Bubble", &pound);
            // Along the floor a bubble is at most sqrt(98), about 9.9, from the centre, just
            // within the dome's radius of 10.
            b.transform().setPosition(kSpherePound + Vec3{across(rng_), up(rng_), across(rng_)});
            auto& c = b.addComponent<SphereCollider>();
            c.isTrigger = true;
            c.radius = 0.4f;
            bubbles_.push_back(&b);
        }
    }

    Engine engine_;
    std::mt19937 rng_;
    Mesh dome_, floor_;
    RigidBody* capsule_ = nullptr;
    GameObject* fly_ = nullptr;
    std::vector<GameObject*> bubbles_;
    int steps_ = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) arena.advance();  // let the capsule land and the caches fill
    // The whole of advance() is timed, so moving the fly and scaling the bubbles count along with
    // the step.
    for (auto _ : state) arena.advance();
    state.SetLabel(std::to_string(state.range(0)) + " bubbles");
}
BENCHMARK(BM_PhysicsStep)->Arg(50)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_ThousandRayCasts(benchmark::State& state) {
    Arena arena(200);
    arena.advance();
    std::vector<Ray> rays;
    // Rays are drawn before the clock starts. One iteration casts all 1000, so 500 microseconds an
    // iteration means 500 ns a ray.
    for (int i = 0; i < 1000; ++i) rays.push_back(arena.randomRay());
    for (auto _ : state)
        for (const Ray& r : rays) benchmark::DoNotOptimize(arena.physics().raycastAll(r));
}
BENCHMARK(BM_ThousandRayCasts)->Unit(benchmark::kMicrosecond);

// The collider tree of one dome shell, built in the first step of a game.
void BM_DomeTreeBuild(benchmark::State& state) {
    Mesh dome = meshes::domeShell(kDomeRadius, 64, 32);
    Mat4 toWorld = Mat4::trs(kSphereZero, Quat::euler(-90, 0, 0), Vec3{1, 1, 1});
    for (auto _ : state) benchmark::DoNotOptimize(physics::TriangleMesh(dome, toWorld).size());
}
BENCHMARK(BM_DomeTreeBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pd
