/*
 * Closest points, overlap tests and ray tests for the simple shapes of the physics module. Box
 * queries mostly move the other shape into the box's own frame, where the box is centred on the
 * origin and aligned with the axes, and move any resulting points back. The larger queries are
 * built from smaller ones: a segment against a triangle uses the ray test, the point test and the
 * segment pair test, and a capsule ray uses the sphere ray for its ends. Nothing is stored between
 * calls.
 */
#include "platform/physics/geometry.h"

#include <algorithm>
#include <cmath>

namespace pd::physics {

namespace {
// Compared mostly with squared lengths, so it stands for a length of about 1e-6.
constexpr float kTiny = 1e-12f;

float component(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
Vec3 absEach(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float clamp01(float t) { return std::clamp(t, 0.f, 1.f); }

// bestSq must hold the squared gap of best on entry. On a tie the earlier candidate stays.
void keepNearer(ClosestPair& best, float& bestSq, ClosestPair candidate) {
    float sq = (candidate.onA - candidate.onB).sqrLength();
    if (sq < bestSq) {
        best = candidate;
        bestSq = sq;
    }
}

// Where the segment p-q crosses the triangle, as a fraction of the way from p; negative if it does not.
float segmentCrossing(Vec3 p, Vec3 q, const Triangle& t) {
    // The direction is left unnormalized on purpose: rayTriangle measures in multiples of it, so 1
    // is the far end q. A miss becomes -1 because infinity would pass the caller's test for a
    // crossing.
    float along = rayTriangle(p, q - p, t, 1.f);
    return along == kNoHit ? -1.f : along;
}
}  // namespace

Vec3 Box::toLocal(Vec3 p) const {
    Vec3 d = p - center;
    // Dot products undo toWorld() only while the axes are unit length and perpendicular to each
    // other.
    return {dot(d, axis[0]), dot(d, axis[1]), dot(d, axis[2])};
}

Vec3 Box::toWorld(Vec3 l) const { return center + axis[0] * l.x + axis[1] * l.y + axis[2] * l.z; }

Aabb Box::bounds() const {
    // Absolute values add up the furthest reach of any corner without visiting all eight. With
    // half extents of 1 and a turn of 45 degrees about y, the reach along x is 0.707 + 0.707 =
    // 1.414.
    Vec3 reach = absEach(axis[0]) * half.x + absEach(axis[1]) * half.y + absEach(axis[2]) * half.z;
    return {center - reach, center + reach};
}

Vec3 closestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = ab.sqrLength();
    // A segment without length counts as its point a, which avoids dividing by zero.
    if (len2 <= kTiny) return a;
    return a + ab * clamp01(dot(p - a, ab) / len2);
}

Vec3 closestOnTriangle(const Triangle& t, Vec3 p) {
    // Voronoi regions of the vertices, edges and face, in turn.
    Vec3 ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
    float d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return t.a;
    Vec3 bp = p - t.b;
    float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return t.b;
    float vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the fraction along that edge.
    // For a (0, 0, 0), b (4, 0, 0), c (0, 4, 0) and p (1, -1, 0), d1 is 4 and d3 is -12, giving 4
    // / 16 = 0.25 and the point (1, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return t.a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - t.c;
    float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return t.c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return t.a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return t.b + (t.c - t.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only the face region is left: va, vb and vc are the weights of the three corners before
    // scaling to a sum of 1.
    float denom = 1.f / (va + vb + vc);
    return t.a + ab * (vb * denom) + ac * (vc * denom);
}

// Solves for s along the first segment and t along the second. When t has to be clamped, s is
// solved again for that end. For (0, 0, 0)-(2, 0, 0) and (5, 1, 0)-(7, 1, 0), which are parallel,
// s starts at 0, t comes out as -2.5 and is clamped to 0, and s becomes 10 / 4, clamped to 1: the
// ends (2, 0, 0) and (5, 1, 0).
ClosestPair closestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    float s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) return {p1, p2};
    if (a <= kTiny) {
        t = clamp01(f / e);
    } else {
        float c = dot(d1, r);
        if (e <= kTiny) {
            s = clamp01(-c / a);
        } else {
            float b = dot(d1, d2), denom = a * e - b * b;
            // Parallel segments: any point of the first will do as a start.
            s = denom > 1e-9f * a * e ? clamp01((b * f - c * e) / denom) : 0.f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = clamp01((b - c) / a);
            }
        }
    }
    return {p1 + d1 * s, p2 + d2 * t};
}

ClosestPair closestSegmentTriangle(Vec3 p, Vec3 q, const Triangle& t) {
    if ((q - p).sqrLength() <= kTiny) return {p, closestOnTriangle(t, p)};
    float crossing = segmentCrossing(p, q, t);
    if (crossing >= 0) {
        Vec3 x = p + (q - p) * crossing;
        return {x, x};
    }
    // Without a crossing, the nearest pair involves either an end of the segment or an edge of the
    // triangle, so these five candidates are enough.
    ClosestPair best{p, closestOnTriangle(t, p)};
    float bestSq = (best.onA - best.onB).sqrLength();
    keepNearer(best, bestSq, {q, closestOnTriangle(t, q)});
    keepNearer(best, bestSq, closestSegmentSegment(p, q, t.a, t.b));
    keepNearer(best, bestSq, closestSegmentSegment(p, q, t.b, t.c));
    keepNearer(best, bestSq, closestSegmentSegment(p, q, t.c, t.a));
    return best;
}

ClosestPair closestSegmentBox(Vec3 p, Vec3 q, const Box& b) {
    Vec3 lp = b.toLocal(p), lq = b.toLocal(q);
    auto clampToBox = [&](Vec3 x) {
        return Vec3{std::clamp(x.x, -b.half.x, b.half.x), std::clamp(x.y, -b.half.y, b.half.y),
                    std::clamp(x.z, -b.half.z, b.half.z)};
    };
    auto pointAt = [&](float t) { return lp + (lq - lp) * t; };
    auto gap = [&](float t) {
        Vec3 x = pointAt(t);
        return (x - clampToBox(x)).sqrLength();
    };
    // The squared distance to a convex solid is convex along the segment, so a golden-section
    // search finds its minimum.
    constexpr float kInvPhi = 0.618034f;
    float lo = 0, hi = 1;
    if ((lq - lp).sqrLength() > kTiny) {
        float m1 = hi - (hi - lo) * kInvPhi, m2 = lo + (hi - lo) * kInvPhi;
        float f1 = gap(m1), f2 = gap(m2);
        // Each pass keeps 0.618 of the interval and reuses one of its two samples, so it costs one
        // new gap. After 28 passes about a millionth of the segment is left.
        for (int i = 0; i < 28; ++i) {
            if (f1 <= f2) {
                hi = m2;
                m2 = m1;
                f2 = f1;
                m1 = hi - (hi - lo) * kInvPhi;
                f1 = gap(m1);
            } else {
                lo = m1;
                m1 = m2;
                f1 = f2;
                m2 = lo + (hi - lo) * kInvPhi;
                f2 = gap(m2);
            }
        }
    }
    float t = (lo + hi) * 0.5f;
    // The midpoint of the interval never quite reaches an end of the segment, so both ends are
    // tried as well. The start wins a tie, the far end must be strictly nearer.
    if (gap(0) <= gap(t)) t = 0;
    if (gap(1) < gap(t)) t = 1;
    Vec3 x = pointAt(t);
    return {b.toWorld(x), b.toWorld(clampToBox(x))};
}

bool boxesOverlap(const Box& a, const Box& b) {
    // Separating axes: the 3 + 3 face normals and the 9 edge-pair crossings.
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = dot(a.axis[i], b.axis[j]);
            // Nearly parallel edges have a cross product close to zero, where rounding alone could
            // seem to separate the boxes. The small addition tips such cases toward overlap.
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
        }
    Vec3 tl = a.toLocal(b.center);
    float t[3] = {tl.x, tl.y, tl.z};
    float ea[3] = {a.half.x, a.half.y, a.half.z}, eb[3] = {b.half.x, b.half.y, b.half.z};
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // The test is strict, so boxes that just touch overlap.
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Crossing axis i of a with axis j of b gives a direction perpendicular to both, so
            // only the other two extents of each box count.
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    return true;
}

bool boxTriangleOverlap(const Box& b, const Triangle& t) {
    // Separating axes in the box's frame: its 3 faces, the triangle's plane, 9 edge crossings.
    Vec3 v[3] = {b.toLocal(t.a), b.toLocal(t.b), b.toLocal(t.c)};
    Vec3 h = b.half;
    auto separates = [&](Vec3 axis) {
        float p0 = dot(axis, v[0]), p1 = dot(axis, v[1]), p2 = dot(axis, v[2]);
        float reach = dot(h, absEach(axis));
        // The box spans -reach to reach on the axis. A zero axis, from parallel edges, gives 0 on
        // both sides and so never separates.
        return std::min({p0, p1, p2}) > reach || std::max({p0, p1, p2}) < -reach;
    };
    const Vec3 units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Vec3& u : units)
        if (separates(u)) return false;
    Vec3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    if (separates(cross(edges[0], edges[1]))) return false;
    for (const Vec3& u : units)
        for (const Vec3& e : edges)
            if (separates(cross(u, e))) return false;
    return true;
}

float raySphere(Vec3 o, Vec3 d, Vec3 center, float radius, float maxT) {
    Vec3 m = o - center;
    float c = dot(m, m) - radius * radius;
    float b = dot(m, d);
    // With the start outside (c > 0), a positive b means the ray is heading away from the centre.
    if (c <= 0 || b > 0) return kNoHit;
    float disc = b * b - c;
    if (disc < 0) return kNoHit;
    // The smaller root is the entry point. From 5 units away, straight at a sphere of radius 1: b
    // = -5, c = 24, disc = 1, t = 4.
    float t = -b - std::sqrt(disc);
    return t <= maxT ? t : kNoHit;
}

float rayCapsule(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float radius, float maxT) {
    // The whole capsule is tested first, because a start between the end spheres is outside both
    // of them and could otherwise hit one from within.
    if ((o - closestOnSegment(a, b, o)).sqrLength() <= radius * radius) return kNoHit;
    float best = std::min(raySphere(o, d, a, radius, maxT), raySphere(o, d, b, radius, maxT));
    Vec3 axis = b - a;
    float len = axis.length();
    if (len <= 1e-6f) return best;
    axis = axis / len;
    // The side: the ray and the start offset with their parts along the axis taken out.
    Vec3 m = o - a;
    Vec3 mp = m - axis * dot(m, axis), dp = d - axis * dot(d, axis);
    float qa = dot(dp, dp), qb = dot(mp, dp), qc = dot(mp, mp) - radius * radius;
    float disc = qb * qb - qa * qc;
    // A ray along the axis cannot enter through the side, only through an end sphere.
    if (qa <= kTiny || disc < 0) return best;
    float t = (-qb - std::sqrt(disc)) / qa;
    float along = dot(m + d * t, axis);
    // Beyond the ends the side is not part of the capsule; the spheres cover that. For an axis
    // from (0, 0, 0) to (0, 2, 0), radius 0.5, and a ray from (-3, 1, 0) along +x, t is 3 - 0.5 =
    // 2.5 and along is 1, so it counts.
    if (t >= 0 && t <= maxT && along >= 0 && along <= len) best = std::min(best, t);
    return best;
}

float rayBox(Vec3 o, Vec3 d, const Box& box, float maxT) {
    Vec3 lo = box.toLocal(o);
    // Turning into the box's frame keeps lengths, so distances found there hold in the world too.
    Vec3 ld{dot(d, box.axis[0]), dot(d, box.axis[1]), dot(d, box.axis[2])};
    if (std::fabs(lo.x) <= box.half.x && std::fabs(lo.y) <= box.half.y && std::fabs(lo.z) <= box.half.z)
        return kNoHit;
    float tNear = 0, tFar = maxT;
    for (int i = 0; i < 3; ++i) {
        float oi = component(lo, i), di = component(ld, i), hi = component(box.half, i);
        if (std::fabs(di) < 1e-9f) {
            if (std::fabs(oi) > hi) return kNoHit;
            continue;
        }
        float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
        // A ray running in the negative direction meets the high face first.
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        // The ray is in the box only while it is between all three pairs of faces; once the latest
        // entry lies past the earliest exit, there is no such stretch.
        if (tNear > tFar) return kNoHit;
    }
    return tNear;
}

float rayTriangle(Vec3 o, Vec3 d, const Triangle& t, float maxT) {
    Vec3 e1 = t.b - t.a, e2 = t.c - t.a;
    Vec3 p = cross(d, e2);
    float det = dot(e1, p);
    // The ray runs parallel to the triangle's plane, or the triangle has no area. The sign of det
    // is not looked at, which is why both sides can be hit.
    if (std::fabs(det) < 1e-12f) return kNoHit;
    float inv = 1.f / det;
    Vec3 s = o - t.a;
    float u = dot(s, p) * inv;
    if (u < 0 || u > 1) return kNoHit;
    Vec3 q = cross(s, e1);
    float v = dot(d, q) * inv;
    // u and v are the weights of b and c; a takes the remainder, so their sum may not pass 1.
    if (v < 0 || u + v > 1) return kNoHit;
    float along = dot(e2, q) * inv;
    return along >= 0 && along <= maxT ? along : kNoHit;
}

// A start inside the box counts as meeting it, unlike in rayBox, so this can serve as a cheap test
// before an exact one.
bool rayMeetsAabb(Vec3 o, Vec3 invD, const Aabb& box, float maxT) {
    float tNear = 0, tFar = maxT;
    for (int i = 0; i < 3; ++i) {
        float oi = component(o, i), inv = component(invD, i);
        float lo = component(box.min, i), hi = component(box.max, i);
        // With an infinite inverse, a start exactly on a face would give 0 times infinity below,
        // which is not a number.
        if (std::isinf(inv)) {
            // Parallel to this slab: inside it or never.
            if (oi < lo || oi > hi) return false;
            continue;
        }
        float t1 = (lo - oi) * inv, t2 = (hi - oi) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    return true;
}

}  // namespace pd::physics
