/*
 * Turns colliders into plain world-space shapes and runs the overlap, ray and contact tests on
 * them. shapeOf reads a collider's transform and yields a core segment with a radius, an oriented
 * box or a pointer to cached triangles; the tests then branch on the shape's kind and no longer
 * look at the collider. A mesh shape borrows its triangles from the MeshCache passed in, so it
 * must not be used after that cache rebuilds, is cleared or dies. Kind None gives no overlap, ray
 * hit or contact.
 */
#include "platform/physics/shape.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/resources/mesh.h"

namespace pd::physics {

namespace {
constexpr float kOnSurface = 1e-6f;
const Vec3 kUnits[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

Vec3 absEach(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float component(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

Shape capsuleShape(const CapsuleCollider& c) {
    const Transform& t = c.gameObject().transform();
    Vec3 s = absEach(t.lossyScale());
    int axis = std::clamp(c.direction, 0, 2);
    float along = component(s, axis);
    float across = std::max(component(s, (axis + 1) % 3), component(s, (axis + 2) % 3));
    float radius = c.radius * across;
    // The caps count towards the height, so the core stops one radius short of each end. With
    // radius 0.5, height 2 and scale (1, 3, 1) along y, half is 2 * 3 * 0.5 - 0.5 = 2.5. A capsule
    // shorter than its diameter clamps to 0 and becomes a sphere.
    float half = std::max(c.height * along * 0.5f - radius, 0.f);
    Vec3 dir = t.rotation().rotate(kUnits[axis]);
    Vec3 centre = t.localToWorld().transformPoint(c.center);
    return coreShape(centre - dir * half, centre + dir * half, radius);
}

Shape boxShape(const BoxCollider& c) {
    const Transform& t = c.gameObject().transform();
    Quat q = t.rotation();
    Shape s;
    s.kind = Shape::Kind::Box;
    s.box.center = t.localToWorld().transformPoint(c.center);
    for (int i = 0; i < 3; ++i) s.box.axis[i] = q.rotate(kUnits[i]);
    // Absolute values keep the half extents from going negative under a mirrored scale.
    s.box.half = scaleEach(absEach(c.size) * 0.5f, absEach(t.lossyScale()));
    s.bounds = s.box.bounds();
    return s;
}

Shape meshShape(const MeshCollider& c, MeshCache& cache) {
    // The centre offset is applied first, in object space, so the object's rotation and scale act
    // on it too.
    Mat4 toWorld = c.gameObject().transform().localToWorld() * Mat4::trs(c.center, Quat{}, {1, 1, 1});
    Shape s;
    s.mesh = cache.update(c.mesh, toWorld);
    if (!s.mesh || s.mesh->size() == 0) return {};
    s.kind = Shape::Kind::Mesh;
    s.bounds = s.mesh->bounds();
    return s;
}

// With radius 0.5 and slop 0.1, a distance of 0.55 still gives a contact, of depth -0.05, while
// 0.7 gives none. The fallback serves as normal when the points coincide and their difference has
// no usable direction.
void addContact(std::vector<Contact>& out, const ClosestPair& cp, float radius, float slop, Vec3 fallback) {
    float dist = cp.distance();
    if (dist >= radius + slop) return;
    Vec3 normal = dist > kOnSurface ? (cp.onA - cp.onB) / dist : fallback;
    out.push_back({normal, radius - dist});
}

// A core point inside a box leaves through the nearest face.
void addInsideBox(std::vector<Contact>& out, const Box& box, Vec3 point, float radius) {
    // With half extents of 1 and a local point (0.8, 0, 0), the room is 0.2, 1 and 1, so face 0
    // wins. The radius is added to the depth because the core's round surface must clear the face,
    // not just the point.
    Vec3 l = box.toLocal(point);
    int face = 0;
    float room = kNoHit;
    for (int i = 0; i < 3; ++i) {
        float r = component(box.half, i) - std::fabs(component(l, i));
        if (r < room) {
            room = r;
            face = i;
        }
    }
    float sign = component(l, face) < 0 ? -1.f : 1.f;
    out.push_back({box.axis[face] * sign, radius + room});
}

Vec3 towards(Vec3 from, Vec3 to) {
    Vec3 d = (to - from).normalized();
    // Coinciding points have no direction; up keeps the normal at unit length.
    return d.sqrLength() > 0 ? d : Vec3{0, 1, 0};
}
}  // namespace

Shape coreShape(Vec3 a, Vec3 b, float radius) {
    Shape s;
    s.kind = Shape::Kind::Core;
    s.a = a;
    s.b = b;
    s.radius = radius;
    Vec3 r{radius, radius, radius};
    s.bounds = {Vec3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)} - r,
                Vec3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)} + r};
    return s;
}

const TriangleMesh* MeshCache::update(const Mesh* mesh, const Mat4& toWorld) {
    if (!mesh) {
        tris_.reset();
        mesh_ = nullptr;
        return nullptr;
    }
    // A rebuild transforms the whole mesh, so it runs only when the pointer or the matrix differs.
    // It frees the old triangles, and pointers returned earlier go stale.
    if (!tris_ || mesh != mesh_ || !(toWorld == matrix_)) {
        tris_ = std::make_unique<TriangleMesh>(*mesh, toWorld);
        mesh_ = mesh;
        matrix_ = toWorld;
    }
    return tris_.get();
}

Shape shapeOf(const Collider& c, MeshCache& cache) {
    switch (c.shape()) {
        case ColliderShape::Sphere: {
            const auto& s = static_cast<const SphereCollider&>(c);
            Vec3 centre = s.worldCenter();
            return coreShape(centre, centre, s.worldRadius());
        }
        case ColliderShape::Capsule: return capsuleShape(static_cast<const CapsuleCollider&>(c));
        case ColliderShape::Box: return boxShape(static_cast<const BoxCollider&>(c));
        case ColliderShape::Mesh: return meshShape(static_cast<const MeshCollider&>(c), cache);
    }
    return {};
}

bool overlaps(const Shape& x, const Shape& y) {
    // Ordering the pair by enum value (None, Core, Box, Mesh) means each mixed pair is written
    // once; None sorts first, so checking x alone covers both.
    if (x.kind > y.kind) return overlaps(y, x);
    using K = Shape::Kind;
    if (x.kind == K::None) return false;
    if (x.kind == K::Core) {
        switch (y.kind) {
            case K::Core: return closestSegmentSegment(x.a, x.b, y.a, y.b).distance() <= x.radius + y.radius;
            case K::Box: return closestSegmentBox(x.a, x.b, y.box).distance() <= x.radius;
            case K::Mesh:
                return y.mesh->anyNear(x.bounds, [&](const Triangle& t) {
                    return closestSegmentTriangle(x.a, x.b, t).distance() <= x.radius;
                });
            case K::None: return false;
        }
    }
    if (x.kind == K::Box) {
        if (y.kind == K::Box) return boxesOverlap(x.box, y.box);
        return y.mesh->anyNear(x.bounds, [&](const Triangle& t) { return boxTriangleOverlap(x.box, t); });
    }
    // Mesh colliders are static shells: two of them never take part in the same query.
    return false;
}

float raycast(const Shape& s, Vec3 o, Vec3 d, float maxT) {
    switch (s.kind) {
        case Shape::Kind::Core:
            return s.a == s.b ? raySphere(o, d, s.a, s.radius, maxT) : rayCapsule(o, d, s.a, s.b, s.radius, maxT);
        case Shape::Kind::Box: return rayBox(o, d, s.box, maxT);
        case Shape::Kind::Mesh: return s.mesh->raycast(o, d, maxT);
        case Shape::Kind::None: return kNoHit;
    }
    return kNoHit;
}

void contactsOf(const Shape& core, const Shape& other, float slop, Vec3 side, std::vector<Contact>& out) {
    switch (other.kind) {
        case Shape::Kind::Core: {
            ClosestPair cp = closestSegmentSegment(core.a, core.b, other.a, other.b);
            addContact(out, cp, core.radius + other.radius, slop, towards(cp.onB, side));
            return;
        }
        case Shape::Kind::Box: {
            ClosestPair cp = closestSegmentBox(core.a, core.b, other.box);
            // Once the core touches or enters the box, the closest points give no direction, so
            // the nearest face decides.
            if (cp.distance() > kOnSurface) addContact(out, cp, core.radius, slop, {});
            else addInsideBox(out, other.box, cp.onA, core.radius);
            return;
        }
        case Shape::Kind::Mesh:
            // The bounds grow by the slop, or triangles within the allowed gap could be passed
            // over. Returning false keeps the search going, so each triangle in reach adds its own
            // contact.
            other.mesh->anyNear(core.bounds.expanded(slop), [&](const Triangle& t) {
                ClosestPair cp = closestSegmentTriangle(core.a, core.b, t);
                // Triangles are two-sided here: the normal is flipped to the side of the plane
                // that `side` lies on.
                Vec3 face = dot(side - cp.onB, t.normal) < 0 ? -t.normal : t.normal;
                addContact(out, cp, core.radius, slop, face);
                return false;
            });
            return;
        case Shape::Kind::None: return;
    }
}

}  // namespace pd::physics
