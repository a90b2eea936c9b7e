#pragma once
// The fly and its arena on the real scene, driven by the presses and the clock a player uses.
#include <cmath>
#include <string>

#include "fly/zel_fly_helper.h"
#include "screens/zel_hit_helper.h"
#include "state/keys.h"
#include "support/game_fixture.h"

namespace pd::testing {

inline constexpr Vec3 kSpherePound{480, 0, 668};
inline constexpr float kPush = 60;

inline float angleDegrees(Vec3 a, Vec3 b) {
    float c = dot(a.normalized(), b.normalized());
    return std::acos(std::fmax(-1.f, std::fmin(1.f, c))) * kRadToDeg;
}

struct FlyTest : GameTest {
    static DriverOptions options(uint64_t seed, int width = 390, int height = 844) {
        DriverOptions o;
        o.seed = seed;
        o.width = width;
        o.height = height;
        return o;
    }
    std::string status() { return prefs().getString(keys::game_status, ""); }
    Transform& at(const std::string& name) { return need(name).transform(); }
    bool shown(const std::string& name) { return need(name).get<Renderer>()->visible(); }
    RigidBody& capsuleBody() { return *need("Capsule").get<RigidBody>(); }
    ZelHitHelper& panel() { return *need("btPanel").get<ZelHitHelper>(); }

    // Begin screen -> help screen -> a running game; the touch that starts it also pushes.
    void startGame() {
        game->wait(1);  // the begin screen comes in
        game->press("btStart");
        game->wait(0.6);
        game->press("btPanel");
        ASSERT_EQ(status(), states::onRun);
    }
    // A game in which the push can be measured exactly: the capsule hangs still in the air
    // with no drag and no gravity.
    void startGameWithCapsuleAt(Vec3 p) {
        startGame();
        game->wait(0.5);
        RigidBody& body = capsuleBody();
        body.useGravity = false;
        body.drag = 0;
        body.velocity = {};
        at("Capsule").setPosition(p);
        game->steps(1);
    }
    Vec3 pushDirection() {
        Vec3 d = at("Torus").position() - at("Cone").position();
        return Vec3{d.x, 0, d.z}.normalized();
    }
};

}  // namespace pd::testing
