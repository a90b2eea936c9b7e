/*
 * Bakes a mesh into world-space triangles and builds a tree of bounding boxes over them, so that a
 * ray tests only triangles whose boxes it meets. The constructor fills tris_ first, then build
 * reorders them in place and splits them node by node; nodes refer to triangles and children by
 * index. A mesh without usable triangles gets no nodes, and raycast then reports no hit.
 */
#include "platform/physics/triangle_mesh.h"

#include <algorithm>

#include "platform/resources/mesh.h"

namespace pd::physics {

namespace {
constexpr uint32_t kLeafSize = 4;

float centroidOn(const Triangle& t, int axis) {
    Vec3 c = t.a + t.b + t.c;
    return axis == 0 ? c.x : axis == 1 ? c.y : c.z;
}
}  // namespace

TriangleMesh::TriangleMesh(const Mesh& mesh, const Mat4& toWorld) {
    size_t vertices = mesh.positions.size();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        if (ia >= vertices || ib >= vertices || ic >= vertices) continue;
        Vec3 a = toWorld.transformPoint(mesh.positions[ia]);
        Vec3 b = toWorld.transformPoint(mesh.positions[ib]);
        Vec3 c = toWorld.transformPoint(mesh.positions[ic]);
        Vec3 n = cross(b - a, c - a);
        float len = n.length();
        // Degenerate triangles (the poles of a sphere) have no surface to touch.
        if (len <= 1e-12f) continue;
        tris_.push_back({a, b, c, n / len});
    }
    if (tris_.empty()) return;
    nodes_.reserve(2 * tris_.size() / kLeafSize + 2);
    nodes_.emplace_back();
    build(0, 0, static_cast<uint32_t>(tris_.size()));
}

void TriangleMesh::build(uint32_t node, uint32_t first, uint32_t count) {
    Aabb box, centres;
    for (uint32_t i = first; i < first + count; ++i) {
        const Triangle& t = tris_[i];
        box.grow(t.a);
        box.grow(t.b);
        box.grow(t.c);
        centres.grow((t.a + t.b + t.c) / 3.f);
    }
    nodes_[node].box = box;
    if (count <= kLeafSize) {
        nodes_[node].first = first;
        nodes_[node].count = count;
        return;
    }
    Vec3 spread = centres.max - centres.min;
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
    auto begin = tris_.begin() + first;
    // Splitting at the median keeps the halves within one triangle of each other, and reordering
    // in place makes each leaf a contiguous range.
    std::nth_element(begin, begin + count / 2, begin + count, [axis](const Triangle& x, const Triangle& y) {
        return centroidOn(x, axis) < centroidOn(y, axis);
    });
    auto left = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
    nodes_.emplace_back();
    // Looked up by index again because emplace_back may have moved the nodes: the reserve is an
    // estimate, and 100 triangles reserve 52 nodes but make 63. A count of 0 marks an inner node,
    // whose second child is first + 1.
    nodes_[node].first = left;
    nodes_[node].count = 0;
    build(left, first, count / 2);
    build(left + 1, first + count / 2, count - count / 2);
}

float TriangleMesh::raycast(Vec3 o, Vec3 d, float maxT) const {
    if (nodes_.empty()) return kNoHit;
    Vec3 invD{1.f / d.x, 1.f / d.y, 1.f / d.z};
    float best = maxT;
    bool hit = false;
    // An inner node pops one entry and pushes two, so the stack gains at most one per level;
    // halving a 32-bit count keeps that well under 64.
    uint32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        if (!rayMeetsAabb(o, invD, n.box, best)) continue;
        if (n.count == 0) {
            stack[top++] = n.first;
            stack[top++] = n.first + 1;
            continue;
        }
        for (uint32_t i = n.first; i < n.first + n.count; ++i) {
            float t = rayTriangle(o, d, tris_[i], best);
            if (t != kNoHit) {
                best = t;
                hit = true;
            }
        }
    }
    // best starts at maxT, so only the flag tells a real hit from the untouched limit.
    return hit ? best : kNoHit;
}

}  // namespace pd::physics
