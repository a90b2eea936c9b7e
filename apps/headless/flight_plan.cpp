/*
 * Reads the live arena into flat x/z figures and simulates the fly's coast step by step to find
 * the pushes that bring it to a bubble soonest. readField fills the view and the model; the
 * planner then indexes the bubbles once per call and runs coast for the plans it is asked about or
 * tries itself. Positions are relative to the arena's centre, angles are in radians and time runs
 * in physics steps of the model's dt.
 */
#include "headless/flight_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "fly/zel_fly_helper.h"
#include "state/game_rules.h"
#include "state/keys.h"
#include "state/object_names.h"

namespace pd {

namespace {

// Below this speed, with no push left to come, a coast is given up as a miss.
constexpr float kStoppedSpeed = 0.5f;
// A coast must reach this far into a bubble to count, as bubbles drift meanwhile.
constexpr float kHitDepth = 0.5f;
// The capsule's half length lies across the wall when it meets the dome side-on.
constexpr float kCapsuleReach = 0.75f;

template <class C>
C* componentOf(GameObject* o) {
    return o ? o->get<C>() : nullptr;
}

// A turn about the vertical: a positive angle takes +z toward +x.
void turn(float& x, float& z, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    float nx = x * c + z * s;
    z = -x * s + z * c;
    x = nx;
}

// The signed angle from a to b in the same sense as turn: from +z to +x it is +pi/2, so turning a
// by the result points it along b.
float angleFrom(float ax, float az, float bx, float bz) { return std::atan2(az * bx - ax * bz, ax * bx + az * bz); }

// How far from the dome's centre the capsule's middle reaches: the nearest vertex of the dome's
// lowest ring, which stands on the water.
float wallOf(GameObject* dome) {
    auto* mesh = componentOf<MeshCollider>(dome);
    // Without a mesh the distance is so large that the wall never comes into play.
    if (!mesh || !mesh->mesh) return 1e9f;
    const Mat4& m = dome->transform().localToWorld();
    Vec3 c = dome->transform().position();
    float lowest = INFINITY, nearest = INFINITY;
    // The lowest height must be known before the ring's vertices can be picked, hence two passes.
    // Both work in world space, so the dome's scale and rotation count.
    for (Vec3 p : mesh->mesh->positions) lowest = std::min(lowest, m.transformPoint(p).y);
    for (Vec3 p : mesh->mesh->positions) {
        Vec3 w = m.transformPoint(p);
        if (w.y < lowest + 0.5f) nearest = std::min(nearest, std::hypot(w.x - c.x, w.z - c.z));
    }
    return nearest - kCapsuleReach;
}

// Bubble growth per second of scale, as the field grows them (fixed ones only near a wave's end).
float growthOf(const std::string& name, int wave, int64_t left) {
    if (name.find("_figure_") != std::string::npos) return 0;
    if (name.find("_fixed") != std::string::npos && left > 14) return 0;
    // Wave 1 gives 1.5 a second and wave 4 gives 1.2, so later waves grow more slowly.
    return 1.f / (float(wave) + 1) + 1;
}

// The bubbles near each cell of a grid over the arena, so a step tests a few, not all.
class FieldIndex {
public:
    // Each bubble is listed in every cell it can touch after growing for `seconds`, so hits needs
    // to look only in the fly's own cell. The index keeps a reference to the view, which must
    // outlive it.
    FieldIndex(const FieldView& v, const FlightModel& m, float seconds) : view_(v) {
        cells_.resize(kCells * kCells);
        for (size_t i = 0; i < v.bubbles.size(); ++i) {
            const Disc& b = v.bubbles[i];
            float reach = b.radius + b.growth * seconds + m.flyRadius;
            for (int cx = cell(b.x - reach); cx <= cell(b.x + reach); ++cx)
                for (int cz = cell(b.z - reach); cz <= cell(b.z + reach); ++cz) cells_[cx * kCells + cz].push_back(int(i));
        }
    }
    bool hits(float x, float z, float t, float flyRadius) const {
        for (int i : cells_[cell(x) * kCells + cell(z)]) {
            const Disc& b = view_.bubbles[i];
            float reach = b.radius + b.growth * t + flyRadius - kHitDepth;
            float dx = b.x - x, dz = b.z - z;
            // The sign is tested first because a negative reach would turn positive when squared
            // and count as a hit.
            if (reach > 0 && dx * dx + dz * dz < reach * reach) return true;
        }
        return false;
    }

private:
    static constexpr int kCells = 32;
    static constexpr float kSpan = 128, kCell = kSpan / kCells;
    // Cells are 4 units wide and cover -64 to 64, so 0 falls in cell 16. Points outside are
    // clamped to the edge cells, for bubbles and fly alike, so they still meet there.
    static int cell(float v) { return std::clamp(int(std::floor((v + kSpan / 2) / kCell)), 0, kCells - 1); }
    const FieldView& view_;
    std::vector<std::vector<int>> cells_;
};

// Returns the number of steps until the fly is inside a bubble, or -1 when it stops or the horizon
// runs out. The order within a step matters: push, turn, drag, friction and speed limit, move,
// wall, then the hit test.
int coast(const FieldView& v, const FlightModel& m, const FieldIndex& field, Plan plan, int horizon) {
    float x = v.x, z = v.z, vx = v.vx, vz = v.vz, fx = v.facingX, fz = v.facingZ;
    for (int n = 0; n < horizon; ++n) {
        // Steps count from 0, so a push of -1 never matches. The push uses the facing before this
        // step's turn.
        if (n == plan.firstPush || n == plan.secondPush) {
            float px = fx, pz = fz;
            turn(px, pz, m.pushOffset);
            vx += px * m.pushSpeed;
            vz += pz * m.pushSpeed;
        }
        // The body turns toward the centre, then the world moves the capsule.
        if (x * x + z * z > 1e-6f) turn(fx, fz, m.turn * angleFrom(fx, fz, -x, -z));
        // Drag divides the speed rather than subtracting from it: drag 1 at dt 0.02 leaves 1/1.02,
        // about 98 percent.
        float k = 1 / (1 + m.drag * m.dt);
        vx *= k;
        vz *= k;
        float speed = std::hypot(vx, vz);
        // A slow fly may still be waiting for a push, so stopping counts only from the last push
        // on.
        if (speed < kStoppedSpeed && n >= std::max(plan.firstPush, plan.secondPush)) return -1;
        // A maxSpeed of 0 or less means no limit. With speed 10, brake 0.2 and maxSpeed 8, limited
        // is 8 and the velocity is scaled by 0.8. Clamping at 0 below keeps friction from
        // reversing the motion.
        float limited = m.maxSpeed > 0 ? std::min(speed - m.brake, m.maxSpeed) : speed - m.brake;
        float slow = speed > 0 ? std::max(limited, 0.f) / speed : 0;
        vx *= slow;
        vz *= slow;
        x += vx * m.dt;
        z += vz * m.dt;
        if (float r = std::hypot(x, z); r > m.wall) {
            x *= m.wall / r;
            z *= m.wall / r;
            // The position now lies on the wall's circle, so `out` times the position is the
            // outward part of the velocity. Only that part is removed, and the fly slides on along
            // the wall.
            float out = (vx * x + vz * z) / (m.wall * m.wall);
            if (out > 0) vx -= out * x, vz -= out * z;
        }
        if (field.hits(x, z, float(n + 1) * m.dt, m.flyRadius)) return n + 1;
    }
    return -1;
}

}  // namespace

// Both outputs are left untouched when it returns false, since every check comes before the first
// write.
bool readField(GameDriver& driver, FieldView& view, FlightModel& model) {
    Engine& engine = driver.engine();
    Scene& scene = engine.scene();
    GameObject* capsule = scene.find(objects::Capsule);
    GameObject* body = scene.find(objects::buratos);
    GameObject* cone = scene.find("Cone");
    GameObject* torus = scene.find("Torus");
    GameObject* centre = scene.find(objects::SpherePound);
    auto* rb = componentOf<RigidBody>(capsule);
    auto* bodyCollider = componentOf<SphereCollider>(body);
    if (!rb || !bodyCollider || !cone || !torus || !centre || rb->mass <= 0) return false;

    Vec3 c = centre->transform().position();
    Vec3 fly = body->transform().position() - c;
    Vec3 facing = body->transform().rotation().rotate(kLeft);
    Vec3 push = torus->transform().position() - cone->transform().position();
    float facingLength = std::hypot(facing.x, facing.z);
    if (facingLength < 1e-6f) return false;
    view = {engine.time(), fly.x, fly.z, rb->velocity.x, rb->velocity.z, facing.x / facingLength, facing.z / facingLength, {}};

    model.dt = float(engine.fixedDeltaTime());
    model.pushSpeed = kPushImpulse / rb->mass;
    // The push is kept as an angle from the facing so that coast can turn it along with the body.
    model.pushOffset = angleFrom(view.facingX, view.facingZ, push.x, push.z);
    model.drag = std::max(rb->drag, 0.f);
    model.maxSpeed = rb->maxSpeed;
    model.flyRadius = bodyCollider->worldRadius();
    model.turn = std::clamp(model.dt * ZelFlyHelper::kTurnRate, 0.f, 1.f);
    // Sliding on the water costs speed as the two surfaces' mean friction says.
    auto* floor = componentOf<Collider>(scene.find("auto_export/center10x"));
    auto* own = componentOf<Collider>(capsule);
    // Speed lost per step: frictions 0.2 and 0.4 under gravity -9.81 at dt 0.02 give 0.3 * 9.81 *
    // 0.02, about 0.059.
    model.brake = floor && own ? (floor->friction + own->friction) * 0.5f * -engine.physics().gravity.y * model.dt : 0;
    model.wall = wallOf(scene.find("kupol_SphereZero"));

    Prefs& prefs = driver.prefs();
    int wave = prefs.getInt(keys::bubbles_are_present, 0);
    int64_t left = int64_t(wave) - prefs.getInt(keys::count_bubble, 0);  // a damaged store may hold any counts
    for (GameObject* o : scene.all())
        if (o->name().find("(Bubs)") != std::string::npos)
            if (auto* s = o->get<SphereCollider>(); s && s->live()) {
                Vec3 p = s->worldCenter() - c;
                // growthOf speaks of scale, so the collider's own radius turns it into radius per
                // second.
                view.bubbles.push_back({p.x, p.z, s->worldRadius(), s->radius * growthOf(o->name(), wave, left)});
            }
    return true;
}

int FlightPlanner::stepsToHit(const FieldView& view, const FlightModel& model, Plan plan, int horizon) const {
    // The index allows for growth over kHorizonSteps, so a caller's horizon should not be longer
    // than that.
    FieldIndex field(view, model, float(kHorizonSteps) * model.dt);
    return coast(view, model, field, plan, horizon);
}

std::pair<Plan, int> FlightPlanner::best(const FieldView& view, const FlightModel& model) const {
    FieldIndex field(view, model, float(kHorizonSteps) * model.dt);
    Plan bestPlan;
    // The coast without pushes sets the mark; a plan replaces it only by being strictly sooner.
    int bestSteps = coast(view, model, field, bestPlan, kHorizonSteps);
    auto better = [&](int steps) { return steps > 0 && (bestSteps < 0 || steps < bestSteps); };
    for (int first : {0, 5, 10, 15, 25, 35, 50}) {
        for (int gap : {0, 5, 10, 15, 25, 35}) {
            // A gap of 0 stands for a single push, so the minimum gap does not apply to it.
            if (gap > 0 && gap < minGap_) continue;
            // With a lead of 3, first 10 and gap 15, the pushes fall at steps 13 and 28.
            Plan p{lead_ + first, gap > 0 ? lead_ + first + gap : -1};
            // A hit later than the best so far cannot win, so the search need not simulate beyond
            // it.
            int horizon = bestSteps > 0 ? bestSteps : kHorizonSteps;
            if (int steps = coast(view, model, field, p, horizon); better(steps)) {
                bestPlan = p;
                bestSteps = steps;
            }
        }
    }
    return {bestPlan, bestSteps};
}

}  // namespace pd
