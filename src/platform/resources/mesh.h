#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace pd {

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<float> uvs;  // two per vertex
    std::vector<uint32_t> indices;  // triangles
    Vec3 boundsMin{}, boundsMax{};
    void computeBounds();
};

// Built-in procedural meshes. Sizes are in the mesh's own units before any object scale.
namespace meshes {
Mesh sphere(float diameter, int segments, int rings);
Mesh box(Vec3 size);
Mesh capsule(float radius, float height, int segments);  // long axis along y
Mesh disc(float radius, int segments);                    // in the x-y plane, facing +z
Mesh quad(float width, float height);                     // in the x-y plane, facing +z
// Upper half of a sphere around +z (its up before the scene turns it), open at the base,
// faces pointing inward so it reads as a shell from inside.
Mesh domeShell(float radius, int segments, int rings);
Mesh cone(float radius, float height, int segments);      // tip along +y
Mesh torus(float radius, float tube, int segments, int sides);  // in the x-z plane
}  // namespace meshes

}  // namespace pd
