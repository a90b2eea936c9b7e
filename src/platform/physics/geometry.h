#pragma once
// Geometry of the physics module: bounds, closest points, overlap tests and ray tests.
#include <algorithm>
#include <limits>

#include "platform/math/vec.h"

namespace pd::physics {

constexpr float kNoHit = std::numeric_limits<float>::infinity();

struct Aabb {
    Vec3 min{kNoHit, kNoHit, kNoHit};
    Vec3 max{-kNoHit, -kNoHit, -kNoHit};
    void grow(Vec3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    Aabb expanded(float margin) const {
        Vec3 m{margin, margin, margin};
        return {min - m, max + m};
    }
    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

struct Triangle {
    Vec3 a, b, c;
    Vec3 normal;  // unit, along cross(b - a, c - a)
};

// An oriented box: centre, unit axes and half extents along them.
struct Box {
    Vec3 center;
    Vec3 axis[3];
    Vec3 half;
    Vec3 toLocal(Vec3 p) const;
    Vec3 toWorld(Vec3 local) const;
    Aabb bounds() const;
};

// Closest points of two shapes: `onA` on the first, `onB` on the second.
struct ClosestPair {
    Vec3 onA, onB;
    float distance() const { return (onA - onB).length(); }
};

Vec3 closestOnSegment(Vec3 a, Vec3 b, Vec3 p);
Vec3 closestOnTriangle(const Triangle& t, Vec3 p);
ClosestPair closestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2);
ClosestPair closestSegmentTriangle(Vec3 p, Vec3 q, const Triangle& t);
// `onB` is `onA` itself when the segment passes through the solid box.
ClosestPair closestSegmentBox(Vec3 p, Vec3 q, const Box& b);

bool boxesOverlap(const Box& a, const Box& b);
bool boxTriangleOverlap(const Box& b, const Triangle& t);

// Distance along a ray of unit direction `d` to the first surface within `maxT`, or kNoHit.
// Solids a ray starts inside are not hit; triangles are hit from either side.
float raySphere(Vec3 o, Vec3 d, Vec3 center, float radius, float maxT);
float rayCapsule(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float radius, float maxT);
float rayBox(Vec3 o, Vec3 d, const Box& box, float maxT);
float rayTriangle(Vec3 o, Vec3 d, const Triangle& t, float maxT);
// Whether the ray meets the box within [0, maxT]; `invD` holds 1 / d per axis.
bool rayMeetsAabb(Vec3 o, Vec3 invD, const Aabb& box, float maxT);

}  // namespace pd::physics
