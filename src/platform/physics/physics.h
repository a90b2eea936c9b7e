#pragma once
// The game's own small physics: rigid bodies, colliders, trigger events and ray casts.
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/game_object.h"

namespace pd {

struct Mesh;

class RigidBody : public Component {
public:
    float mass = 1;
    float drag = 0;          // linear damping per second
    float maxSpeed = 0;      // the speed the body never exceeds; 0 for no limit
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    Vec3 velocity{};
    Vec3 angularVelocity{};  // radians per second, world axes
    // An instant change of momentum: the velocity changes by impulse / mass.
    void addImpulse(Vec3 impulse) {
        if (!isKinematic && mass > 0) velocity += impulse / mass;
    }
};

enum class ColliderShape { Sphere, Box, Capsule, Mesh };

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{};  // in the object's own space
    float bounciness = 0;
    float friction = 0.6f;
    virtual ColliderShape shape() const = 0;
    // The rigid body on this object or the nearest ancestor, if any.
    RigidBody* attachedRigidBody() const;
    // Enabled, and its object active in the hierarchy.
    bool live() const;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    Vec3 worldCenter() const;
    // Follows the object's world scale (largest axis).
    float worldRadius() const;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    ColliderShape shape() const override { return ColliderShape::Box; }
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;  // end to end, caps included
    int direction = 1; // 0 x, 1 y, 2 z in the object's own space
    ColliderShape shape() const override { return ColliderShape::Capsule; }
};

class MeshCollider : public Collider {
public:
    const Mesh* mesh = nullptr;  // static triangle mesh; never a trigger
    ColliderShape shape() const override { return ColliderShape::Mesh; }
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

struct RayHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    Vec3 point{};
    float distance = 0;
};

// A trigger and a collider on a rigid body that began to overlap in this step.
struct TriggerPair {
    Collider* a;
    Collider* b;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void add(Collider& c);
    void remove(Collider& c);
    void add(RigidBody& b);
    void remove(RigidBody& b);

    Vec3 gravity{0, -9.81f, 0};
    // Integrates bodies, resolves contacts and returns the trigger overlaps that began,
    // in a stable order.
    std::vector<TriggerPair> step(float dt);
    std::optional<RayHit> raycast(const Ray& ray, unsigned layerMask = kDefaultRaycastMask) const;
    // Every hit along the ray, nearest first.
    std::vector<RayHit> raycastAll(const Ray& ray, unsigned layerMask = kDefaultRaycastMask) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pd
