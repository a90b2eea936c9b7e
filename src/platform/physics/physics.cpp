#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/engine/engine.h"
#include "platform/physics/shape.h"

namespace pd {

using physics::Aabb;
using physics::Contact;
using physics::kNoHit;
using physics::MeshCache;
using physics::Shape;

namespace {
// A gap this small still counts as touching, so a resting body keeps its support.
constexpr float kContactSlop = 0.01f;
// Slower impacts do not bounce; otherwise a resting body would hop for ever.
constexpr float kBounceThreshold = 1.f;
// A moving body travels at most this fraction of its smallest radius per substep.
constexpr float kMovePerSubstep = 0.4f;
constexpr int kMaxSubsteps = 32;
constexpr int kMaxContactPasses = 4;
// Room around a moving body's bounds for what its contacts do to it within a step.
constexpr float kSweepMargin = 0.1f;

// Mesh colliders are static shells; their trigger flag means nothing.
bool triggers(const Collider& c) { return c.isTrigger && c.shape() != ColliderShape::Mesh; }

bool simulated(const RigidBody& b) {
    return !b.isKinematic && b.enabled() && b.gameObject().activeInHierarchy();
}

// What a collider's world shape is made from besides its object's transform (whose changes the
// scene reports): compared for every collider in every step, so it is read without a virtual call.
struct ShapeInputs {
    Vec3 center{};
    float own[3]{};  // the radius, height and direction, or the size, by kind
    const Mesh* mesh = nullptr;
    // Bit for bit: a number that changes only in its sign bit costs a rebuild, one that is not a
    // number none. Field by field, so that the inputs just read need not go through memory.
    bool same(const ShapeInputs& o) const {
        auto bits = [](float f) {
            uint32_t u;  // as std::bit_cast, which the web build's library lacks
            std::memcpy(&u, &f, sizeof u);
            return u;
        };
        return bits(center.x) == bits(o.center.x) && bits(center.y) == bits(o.center.y) &&
               bits(center.z) == bits(o.center.z) && bits(own[0]) == bits(o.own[0]) && bits(own[1]) == bits(o.own[1]) &&
               bits(own[2]) == bits(o.own[2]) && mesh == o.mesh;
    }
};

inline ShapeInputs inputsOf(const Collider& c, ColliderShape kind) {
    ShapeInputs in{c.center};
    switch (kind) {
        case ColliderShape::Sphere: in.own[0] = static_cast<const SphereCollider&>(c).radius; break;
        case ColliderShape::Capsule: {
            const auto& k = static_cast<const CapsuleCollider&>(c);
            in.own[0] = k.radius;
            in.own[1] = k.height;
            in.own[2] = float(k.direction);
            break;
        }
        case ColliderShape::Box: {
            Vec3 size = static_cast<const BoxCollider&>(c).size;
            in.own[0] = size.x;
            in.own[1] = size.y;
            in.own[2] = size.z;
            break;
        }
        case ColliderShape::Mesh: in.mesh = static_cast<const MeshCollider&>(c).mesh; break;
    }
    return in;
}

Quat turned(Quat q, Vec3 w, float h) {
    if (w.sqrLength() == 0) return q;
    Quat d = Quat{w.x, w.y, w.z, 0} * q;
    float k = 0.5f * h;
    return Quat{q.x + d.x * k, q.y + d.y * k, q.z + d.z * k, q.w + d.w * k}.normalized();
}
}  // namespace

RigidBody* Collider::attachedRigidBody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* b = o->get<RigidBody>()) return b;
    return nullptr;
}

bool Collider::live() const { return enabled() && gameObject().activeInHierarchy(); }

Vec3 SphereCollider::worldCenter() const { return gameObject().transform().localToWorld().transformPoint(center); }

float SphereCollider::worldRadius() const {
    Vec3 s = gameObject().transform().lossyScale();
    return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

struct PhysicsWorld::Impl {
    struct Entry {
        Collider* collider = nullptr;  // null once removed
        uint64_t order = 0;            // registration order, which orders the events
        size_t poll = 0;               // its place in polls (and in entries)
        size_t slot = 0;               // its place in sweepOrder
        // Refreshed at each step while it is live.
        int sim = -1;  // its body's index among this step's moving bodies
        Aabb reach;    // bounds for the broad phase, grown by a moving body's travel
        RigidBody* body = nullptr;  // kept until the scene's structure or the set of bodies changes
        Shape shape;                // kept until what it is made from changes
        MeshCache mesh;
    };
    // What every step reads of each collider, kept in one array beside the entries: a still
    // collider costs a step a look at this and at the collider, nothing more.
    struct Poll {
        Collider* collider;  // null once removed
        Entry* entry;
        ColliderShape kind;
        bool active = false;    // its object active in the hierarchy, as of the last scene change
        bool hasBody = false;   // as of the last scene change
        bool live = false;      // enabled, active and of some shape
        bool moved = true;      // its object moved since the shape was made
        bool reshaped = true;   // since the broad phase last took its bounds
        bool hasShape = false;  // the shape is of some kind
        ShapeInputs seen{};
    };
    // What the broad phase reads of an entry, kept in its sorted array so that the colliders
    // far from every body cost it no look at their entries.
    struct SweepItem {
        float minX, maxX;  // of the entry's reach
        Entry* entry;
        bool live, hasBody;
    };
    // A sphere or capsule of a moving body, in the body's frame at the start of the step.
    struct Core {
        Vec3 a, b;
        float radius;
        const Collider* collider;
    };
    struct Sim {
        RigidBody* body;
        Vec3 position;
        Quat rotation;
        std::vector<Entry*> own;
        std::vector<Core> cores;
        std::vector<Entry*> obstacles;
        float minRadius = kNoHit;
    };
    struct Overlap {
        Entry* a;  // the trigger (the earlier one when both are)
        Entry* b;
        bool operator<(const Overlap& o) const {
            return a->order != o.a->order ? a->order < o.a->order : b->order < o.b->order;
        }
    };
    using Key = std::pair<uint64_t, uint64_t>;

    Vec3 gravity;
    std::vector<std::unique_ptr<Entry>> entries;  // in registration order
    std::vector<Poll> polls;                      // one for each entry, in the same order
    std::unordered_map<const Collider*, Entry*> byCollider;
    std::unordered_multimap<const GameObject*, Entry*> byObject;
    Scene* scene = nullptr;  // the colliders' scene, known from the first one
    std::vector<RigidBody*> bodies;
    std::unordered_map<const GameObject*, RigidBody*> bodyByObject;
    std::vector<SweepItem> sweepOrder;  // by the low x of `reach`, kept from step to step
    std::vector<Key> overlapping;    // sorted
    uint64_t nextOrder = 0;
    uint64_t bodiesVersion = 1;
    // The scene's structure and the set of bodies as of the last refresh; 0 once a collider came.
    uint64_t seenStructure = 0, seenBodies = 0;
    bool removedSome = false;
    // Scratch kept between steps so a step allocates nothing once warm.
    std::vector<Sim> sims;
    std::vector<Entry*> activeBodies;
    std::vector<const SweepItem*> activeOthers;
    std::vector<Overlap> candidates, current;
    std::vector<Contact> contacts;

    std::vector<TriggerPair> step(float dt);
    void compact();
    void startSims(float dt);
    void refresh(float dt);
    void refreshEntry(Poll& p, bool sceneChanged, float dt);
    void placeInSweep(const Poll& p);
    void takeMoves();
    bool reshape(Poll& p);
    const Shape& currentShape(Entry& e);
    void track(Sim& s, Entry& e, float dt);
    void sweep();
    void consider(Entry* x, Entry* y);
    void addObstacle(Entry* self, Entry* other);
    void simulate(Sim& s, float dt);
    Vec3 holdBack(const Sim& s, Vec3 from, Vec3 to, Quat q) const;
    void resolve(Sim& s, Vec3& p, Quat q, Vec3 from);
    std::vector<TriggerPair> triggerEvents();
    RigidBody* bodyOf(const GameObject& o) const;
    template <class F>
    void forEachHit(const Ray& ray, unsigned layerMask, F f);
};

// Same answer as Collider::attachedRigidBody(), without scanning every ancestor's components.
RigidBody* PhysicsWorld::Impl::bodyOf(const GameObject& o) const {
    if (bodyByObject.empty()) return nullptr;
    for (const GameObject* g = &o; g; g = g->parent())
        if (auto it = bodyByObject.find(g); it != bodyByObject.end()) return it->second;
    return nullptr;
}

std::vector<TriggerPair> PhysicsWorld::Impl::step(float dt) {
    compact();
    startSims(dt);
    refresh(dt);
    sweep();
    for (Sim& s : sims) simulate(s, dt);
    return triggerEvents();
}

void PhysicsWorld::Impl::compact() {
    if (!removedSome) return;
    std::erase_if(sweepOrder, [](const SweepItem& s) { return !s.entry->collider; });
    for (size_t i = 0; i < sweepOrder.size(); ++i) sweepOrder[i].entry->slot = i;
    std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return !e->collider; });
    std::erase_if(polls, [](const Poll& p) { return !p.collider; });
    for (size_t i = 0; i < polls.size(); ++i) polls[i].entry->poll = i;
    removedSome = false;
}

void PhysicsWorld::Impl::startSims(float dt) {
    sims.clear();
    for (RigidBody* b : bodies) {
        if (!simulated(*b)) continue;
        if (b->useGravity) b->velocity += gravity * dt;
        b->velocity = b->velocity / (1 + std::max(b->drag, 0.f) * dt);
        if (float v = b->velocity.length(); b->maxSpeed > 0 && v > b->maxSpeed) b->velocity = b->velocity * (b->maxSpeed / v);
        if (b->freezeRotation) b->angularVelocity = {};
        else b->angularVelocity = b->angularVelocity / (1 + std::max(b->angularDrag, 0.f) * dt);
        const Transform& t = b->gameObject().transform();
        sims.push_back({b, t.position(), t.rotation(), {}, {}, {}});
    }
}

// Marks the colliders whose objects moved since the last look: their shapes are made anew.
void PhysicsWorld::Impl::takeMoves() {
    if (!scene) return;
    for (const GameObject* o : scene->takeMoved())
        for (auto [at, end] = byObject.equal_range(o); at != end; ++at) polls[at->second->poll].moved = true;
}

// Makes the shape anew if what it is made from changed since (moves as of the last
// takeMoves()); true if it is of some kind.
bool PhysicsWorld::Impl::reshape(Poll& p) {
    ShapeInputs now = inputsOf(*p.collider, p.kind);
    if (p.moved || !now.same(p.seen)) {
        Entry& e = *p.entry;
        e.shape = physics::shapeOf(*p.collider, e.mesh);
        p.seen = now;
        p.moved = false;
        p.reshaped = true;
        p.hasShape = e.shape.kind != Shape::Kind::None;
    }
    return p.hasShape;
}

const Shape& PhysicsWorld::Impl::currentShape(Entry& e) {
    reshape(polls[e.poll]);
    return e.shape;
}

void PhysicsWorld::Impl::refresh(float dt) {
    if (entries.empty()) return;
    takeMoves();
    // Whether an object is active and which body it moves with change only with the scene's
    // structure or the set of bodies: the hierarchy is walked again only then.
    uint64_t structure = scene->structureVersion();
    bool sceneChanged = structure != seenStructure || bodiesVersion != seenBodies;
    seenStructure = structure;
    seenBodies = bodiesVersion;
    for (Poll& p : polls) {
        // Most colliders are still, without a body, and as they were: nothing to do.
        if (!sceneChanged && (p.live ? !p.hasBody && !p.moved && !p.reshaped && p.collider->enabled() &&
                                           inputsOf(*p.collider, p.kind).same(p.seen)
                                     : !p.active))
            continue;
        refreshEntry(p, sceneChanged, dt);
    }
}

// A still collider without a body is read and left as it was: nothing of it is written.
void PhysicsWorld::Impl::refreshEntry(Poll& p, bool sceneChanged, float dt) {
    if (sceneChanged) {
        Entry& e = *p.entry;
        const GameObject& o = p.collider->gameObject();
        p.active = o.activeInHierarchy();
        e.body = bodyOf(o);
        p.hasBody = e.body != nullptr;
    }
    bool wasLive = p.live;
    p.live = p.active && p.collider->enabled() && reshape(p);
    if (!p.live) {
        if (wasLive) placeInSweep(p);
        return;
    }
    if (!p.hasBody && !p.reshaped && wasLive && !sceneChanged) return;
    Entry& e = *p.entry;
    e.reach = e.shape.bounds;
    e.sim = -1;
    for (size_t i = 0; i < sims.size() && p.hasBody; ++i)
        if (sims[i].body == e.body) {
            e.sim = static_cast<int>(i);
            track(sims[i], e, dt);
        }
    p.reshaped = false;
    placeInSweep(p);
}

void PhysicsWorld::Impl::placeInSweep(const Poll& p) {
    const Entry& e = *p.entry;
    SweepItem& item = sweepOrder[e.slot];
    item.minX = e.reach.min.x;
    item.maxX = e.reach.max.x;
    item.live = p.live;
    item.hasBody = p.hasBody;
}

void PhysicsWorld::Impl::track(Sim& s, Entry& e, float dt) {
    s.own.push_back(&e);
    const Aabb& box = e.shape.bounds;
    Vec3 mid = (box.min + box.max) * 0.5f;
    float spin = s.body->angularVelocity.length() * dt * (distance(mid, s.position) + distance(box.min, box.max));
    e.reach = box.expanded(s.body->velocity.length() * dt + spin + kSweepMargin);
    if (e.shape.kind != Shape::Kind::Core || triggers(*e.collider)) return;
    Quat toBody = s.rotation.inverse();
    s.cores.push_back({toBody.rotate(e.shape.a - s.position), toBody.rotate(e.shape.b - s.position), e.shape.radius,
                       e.collider});
    s.minRadius = std::min(s.minRadius, e.shape.radius);
}

void PhysicsWorld::Impl::sweep() {
    // Sort and sweep along x. Only pairs with a collider on a rigid body matter (for contacts
    // and for trigger events), so the many colliders without one are never tested among
    // themselves. The order barely changes between steps: insertion sort is near linear.
    for (size_t i = 1; i < sweepOrder.size(); ++i) {
        if (!(sweepOrder[i - 1].minX > sweepOrder[i].minX)) continue;
        SweepItem item = sweepOrder[i];
        size_t j = i;
        for (; j > 0 && sweepOrder[j - 1].minX > item.minX; --j) {
            sweepOrder[j] = sweepOrder[j - 1];
            sweepOrder[j].entry->slot = j;
        }
        sweepOrder[j] = item;
        item.entry->slot = j;
    }
    candidates.clear();
    activeBodies.clear();
    // The live colliders without a body seen so far and not yet ended: [0, others).
    activeOthers.resize(sweepOrder.size());
    size_t others = 0;
    for (const SweepItem& item : sweepOrder) {
        // Far from every body, as most colliders are: noted without a branch on its liveness.
        if (activeBodies.empty() && !item.hasBody) {
            activeOthers[others] = &item;
            others += item.live;
            continue;
        }
        if (!item.live) continue;
        float x = item.minX;
        Entry* e = item.entry;
        std::erase_if(activeBodies, [x](const Entry* o) { return o->reach.max.x < x; });
        for (Entry* o : activeBodies) consider(o, e);
        if (item.hasBody) {
            auto kept = std::remove_if(activeOthers.begin(), activeOthers.begin() + std::ptrdiff_t(others),
                                       [x](const SweepItem* o) { return o->maxX < x; });
            others = size_t(kept - activeOthers.begin());
            for (size_t i = 0; i < others; ++i) consider(activeOthers[i]->entry, e);
            activeBodies.push_back(e);
        } else {
            activeOthers[others++] = &item;
        }
    }
}

void PhysicsWorld::Impl::consider(Entry* x, Entry* y) {
    // One body's own colliders never meet.
    if (x->body == y->body || !x->reach.overlaps(y->reach)) return;
    bool tx = triggers(*x->collider), ty = triggers(*y->collider);
    if (!tx && !ty) {
        addObstacle(x, y);
        addObstacle(y, x);
        return;
    }
    if (!tx || (ty && y->order < x->order)) std::swap(x, y);
    candidates.push_back({x, y});
}

// Moving bodies are stopped by colliders without a body and by kinematic ones; two dynamic
// bodies pass through each other (the game has one).
void PhysicsWorld::Impl::addObstacle(Entry* self, Entry* other) {
    if (self->sim < 0 || other->sim >= 0 || self->shape.kind != Shape::Kind::Core) return;
    auto& list = sims[self->sim].obstacles;
    if (std::find(list.begin(), list.end(), other) == list.end()) list.push_back(other);
}

void PhysicsWorld::Impl::simulate(Sim& s, float dt) {
    RigidBody& b = *s.body;
    int substeps = 1;
    if (!s.cores.empty()) {
        float travel = b.velocity.length() * dt / (kMovePerSubstep * std::max(s.minRadius, 1e-3f));
        substeps = static_cast<int>(std::clamp(std::ceil(travel), 1.f, float(kMaxSubsteps)));
    }
    float h = dt / float(substeps);
    Vec3 p = s.position;
    Quat q = s.rotation;
    for (int i = 0; i < substeps; ++i) {
        Vec3 from = p;
        p += b.velocity * h;
        q = turned(q, b.angularVelocity, h);
        if (s.cores.empty()) continue;
        p = holdBack(s, from, p, q);
        resolve(s, p, q, from);
    }
    // A body at rest is left untouched: its shapes stay as they are, and the picture still.
    Transform& t = b.gameObject().transform();
    if (!(p == s.position)) t.setPosition(p);
    if (!b.freezeRotation && !(q == s.rotation)) t.setRotation(q);
    takeMoves();
    for (Entry* e : s.own) currentShape(*e);
}

// Faster than the substeps can follow, a core could cross a thin shell between two contact
// tests: its ends and middle are held on their side of the first surface in their paths.
Vec3 PhysicsWorld::Impl::holdBack(const Sim& s, Vec3 from, Vec3 to, Quat q) const {
    Vec3 move = to - from;
    float len = move.length();
    if (len <= 1e-9f) return to;
    Vec3 dir = move / len;
    Vec3 invD{1.f / dir.x, 1.f / dir.y, 1.f / dir.z};
    float allowed = len;
    auto holdAt = [&](Vec3 start, float radius) {
        for (const Entry* o : s.obstacles) {
            if (!physics::rayMeetsAabb(start, invD, o->shape.bounds, allowed)) continue;
            float hit = physics::raycast(o->shape, start, dir, allowed);
            if (hit != kNoHit) allowed = std::min(allowed, std::max(hit - radius, 0.f));
        }
    };
    for (const Core& c : s.cores) {
        holdAt(from + q.rotate(c.a), c.radius);
        if (c.a == c.b) continue;
        holdAt(from + q.rotate(c.b), c.radius);
        holdAt(from + q.rotate((c.a + c.b) * 0.5f), c.radius);
    }
    return from + dir * allowed;
}

// Contacts act at the centre of mass: they push the body out and change its velocity, never its
// spin (the capsule's turn plays no part in the game, and so it lies still where it lands).
void PhysicsWorld::Impl::resolve(Sim& s, Vec3& p, Quat q, Vec3 from) {
    RigidBody& b = *s.body;
    for (int pass = 0; pass < kMaxContactPasses; ++pass) {
        contacts.clear();
        for (const Core& c : s.cores) {
            Shape core = physics::coreShape(p + q.rotate(c.a), p + q.rotate(c.b), c.radius);
            Aabb near = core.bounds.expanded(kContactSlop);
            for (const Entry* o : s.obstacles) {
                if (!o->shape.bounds.overlaps(near)) continue;
                size_t first = contacts.size();
                physics::contactsOf(core, o->shape, kContactSlop, from, contacts);
                float bounce = (c.collider->bounciness + o->collider->bounciness) * 0.5f;
                float friction = (c.collider->friction + o->collider->friction) * 0.5f;
                for (size_t i = first; i < contacts.size(); ++i) {
                    contacts[i].bounce = bounce;
                    contacts[i].friction = friction;
                }
            }
        }
        if (contacts.empty()) return;
        // Deepest first; a contact already pushed clear by an earlier one adds nothing (many
        // triangles of one flat floor give the same push once).
        std::stable_sort(contacts.begin(), contacts.end(),
                         [](const Contact& x, const Contact& y) { return x.depth > y.depth; });
        Vec3 push{};
        for (const Contact& k : contacts) {
            float left = k.depth - dot(push, k.normal);
            if (left > 0) push += k.normal * left;
        }
        p += push;
        for (const Contact& k : contacts) {
            if (k.depth - dot(push, k.normal) <= -kContactSlop) continue;
            float vn = dot(b.velocity, k.normal);
            if (vn >= 0) continue;
            float restitution = -vn > kBounceThreshold ? k.bounce : 0.f;
            float normalImpulse = -(1 + restitution) * vn;
            b.velocity += k.normal * normalImpulse;
            Vec3 slide = b.velocity - k.normal * dot(b.velocity, k.normal);
            float speed = slide.length();
            if (speed > 0) b.velocity -= slide * (std::min(speed, k.friction * normalImpulse) / speed);
        }
        if (push.sqrLength() < 1e-12f) return;
    }
}

std::vector<TriggerPair> PhysicsWorld::Impl::triggerEvents() {
    current.clear();
    for (const Overlap& o : candidates)
        if (o.a->shape.bounds.overlaps(o.b->shape.bounds) && physics::overlaps(o.a->shape, o.b->shape))
            current.push_back(o);
    std::sort(current.begin(), current.end());
    std::vector<TriggerPair> began;
    std::vector<Key> now;
    now.reserve(current.size());
    for (const Overlap& o : current) {
        Key k{o.a->order, o.b->order};
        now.push_back(k);
        if (!std::binary_search(overlapping.begin(), overlapping.end(), k))
            began.push_back({o.a->collider, o.b->collider});
    }
    overlapping = std::move(now);
    return began;
}

template <class F>
void PhysicsWorld::Impl::forEachHit(const Ray& ray, unsigned layerMask, F f) {
    Vec3 d = ray.direction.normalized();
    if (d.sqrLength() == 0) return;
    takeMoves();
    for (auto& owned : entries) {
        Entry& e = *owned;
        Collider* c = e.collider;
        if (!c || !c->live() || !(layerMask & layerBit(c->gameObject().layer()))) continue;
        // Objects may have moved since the last step (or no step ran, when paused).
        float t = physics::raycast(currentShape(e), ray.origin, d, kNoHit);
        if (t != kNoHit) f(RayHit{c, &c->gameObject(), ray.origin + d * t, t});
    }
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Collider& c) {
    if (impl_->byCollider.count(&c)) return;
    auto e = std::make_unique<Impl::Entry>();
    e->collider = &c;
    e->poll = impl_->polls.size();
    impl_->polls.push_back({&c, e.get(), c.shape()});
    e->order = impl_->nextOrder++;
    impl_->byCollider[&c] = e.get();
    GameObject& o = c.gameObject();
    o.reportMoves();
    impl_->byObject.emplace(&o, e.get());
    impl_->scene = &o.engine().scene();
    e->slot = impl_->sweepOrder.size();
    impl_->sweepOrder.push_back({e->reach.min.x, e->reach.max.x, e.get(), false, false});
    impl_->entries.push_back(std::move(e));
    impl_->seenStructure = 0;  // its object and body are not known yet
}

void PhysicsWorld::remove(Collider& c) {
    auto it = impl_->byCollider.find(&c);
    if (it == impl_->byCollider.end()) return;
    // Dropped at the next step; its overlaps end without an event.
    for (auto [at, end] = impl_->byObject.equal_range(&c.gameObject()); at != end; ++at)
        if (at->second == it->second) {
            impl_->byObject.erase(at);
            break;
        }
    Impl::Poll& p = impl_->polls[it->second->poll];
    p.collider = nullptr;
    p.live = false;
    impl_->placeInSweep(p);
    it->second->collider = nullptr;
    impl_->byCollider.erase(it);
    impl_->removedSome = true;
}

void PhysicsWorld::add(RigidBody& b) {
    if (std::find(impl_->bodies.begin(), impl_->bodies.end(), &b) != impl_->bodies.end()) return;
    impl_->bodies.push_back(&b);
    impl_->bodyByObject.emplace(&b.gameObject(), &b);
    ++impl_->bodiesVersion;
}

void PhysicsWorld::remove(RigidBody& b) {
    std::erase(impl_->bodies, &b);
    ++impl_->bodiesVersion;
    auto it = impl_->bodyByObject.find(&b.gameObject());
    if (it != impl_->bodyByObject.end() && it->second == &b) impl_->bodyByObject.erase(it);
}

std::vector<TriggerPair> PhysicsWorld::step(float dt) {
    impl_->gravity = gravity;
    return impl_->step(dt);
}

std::optional<RayHit> PhysicsWorld::raycast(const Ray& ray, unsigned layerMask) const {
    std::optional<RayHit> nearest;
    impl_->forEachHit(ray, layerMask, [&](const RayHit& h) {
        if (!nearest || h.distance < nearest->distance) nearest = h;
    });
    return nearest;
}

std::vector<RayHit> PhysicsWorld::raycastAll(const Ray& ray, unsigned layerMask) const {
    std::vector<RayHit> hits;
    impl_->forEachHit(ray, layerMask, [&](const RayHit& h) { hits.push_back(h); });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& x, const RayHit& y) { return x.distance < y.distance; });
    return hits;
}

}  // namespace pd
