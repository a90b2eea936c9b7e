#pragma once
// The world-space triangles of a mesh collider in a bounding-volume tree, for queries near a
// box and along a ray.
#include <cstdint>
#include <vector>

#include "platform/math/vec.h"
#include "platform/physics/geometry.h"

namespace pd {
struct Mesh;
}

namespace pd::physics {

class TriangleMesh {
public:
    TriangleMesh(const Mesh& mesh, const Mat4& toWorld);
    const Aabb& bounds() const { return nodes_.empty() ? empty_ : nodes_[0].box; }
    size_t size() const { return tris_.size(); }
    // Calls `f` with each triangle in a leaf whose bounds meet `box` until `f` returns true;
    // tells whether one did.
    template <class F>
    bool anyNear(const Aabb& box, F&& f) const;
    // Distance to the nearest triangle along the ray within `maxT`, or kNoHit.
    float raycast(Vec3 o, Vec3 d, float maxT) const;

private:
    // A leaf holds `count` triangles from `first`; an inner node (count 0) has its children at
    // `first` and `first + 1`.
    struct Node {
        Aabb box;
        uint32_t first = 0, count = 0;
    };
    void build(uint32_t node, uint32_t first, uint32_t count);
    std::vector<Triangle> tris_;
    std::vector<Node> nodes_;
    Aabb empty_;
};

template <class F>
bool TriangleMesh::anyNear(const Aabb& box, F&& f) const {
    if (nodes_.empty()) return false;
    // Median splits keep the tree shallower than the bits of a triangle count.
    uint32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        if (!n.box.overlaps(box)) continue;
        if (n.count == 0) {
            stack[top++] = n.first;
            stack[top++] = n.first + 1;
            continue;
        }
        for (uint32_t i = n.first; i < n.first + n.count; ++i)
            if (f(tris_[i])) return true;
    }
    return false;
}

}  // namespace pd::physics
