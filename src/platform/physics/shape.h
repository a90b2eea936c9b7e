#pragma once
// A collider's shape in world space, and the tests between shapes that the world runs.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/geometry.h"
#include "platform/physics/triangle_mesh.h"

namespace pd {
class Collider;
struct Mesh;
}  // namespace pd

namespace pd::physics {

struct Shape {
    // Spheres and capsules are a core segment a-b grown by a radius (a == b for a sphere).
    enum class Kind { None, Core, Box, Mesh };
    Kind kind = Kind::None;
    Vec3 a{}, b{};
    float radius = 0;
    Box box{};
    const TriangleMesh* mesh = nullptr;
    Aabb bounds;
};

Shape coreShape(Vec3 a, Vec3 b, float radius);

// A mesh collider keeps its world triangles until its mesh or its object's matrix changes.
class MeshCache {
public:
    const TriangleMesh* update(const Mesh* mesh, const Mat4& toWorld);

private:
    std::unique_ptr<TriangleMesh> tris_;
    const Mesh* mesh_ = nullptr;
    Mat4 matrix_{};
};

// The collider as it stands now: its object's world matrix and scale applied.
Shape shapeOf(const Collider& c, MeshCache& cache);


bool overlaps(const Shape& x, const Shape& y);
float raycast(const Shape& s, Vec3 o, Vec3 d, float maxT);

struct Contact {
    Vec3 normal;       // unit, from the other shape toward the core
    float depth;       // how far the core is in; negative when it only comes within the slop
    float bounce = 0;  // the pair's bounciness and friction, filled in by the caller
    float friction = 0;
};

// Contacts of a core with another shape, counting a gap up to `slop` as touching. Where the
// core's line lies on a surface, the normal points to `side` (where the core came from).
void contactsOf(const Shape& core, const Shape& other, float slop, Vec3 side, std::vector<Contact>& out);

}  // namespace pd::physics
