/*
 * Builds triangle meshes in code from a few sizes and counts. Except for the disc, a shape hands a
 * function of (u, v) to a shared grid builder, which samples it, appends vertices and joins
 * neighbours into triangles. Winding follows the normals the shape supplies, so a shape chooses
 * its visible side by its normals alone. The shapes leave the bounds unset; they are computed
 * separately once the positions exist.
 */
#include <algorithm>
#include <cmath>

#include "platform/resources/mesh.h"

namespace pd {

void Mesh::computeBounds() {
    // A mesh with no vertices keeps the bounds it already had.
    if (positions.empty()) return;
    boundsMin = boundsMax = positions[0];
    for (const Vec3& p : positions) {
        boundsMin = {std::min(boundsMin.x, p.x), std::min(boundsMin.y, p.y), std::min(boundsMin.z, p.z)};
        boundsMax = {std::max(boundsMax.x, p.x), std::max(boundsMax.y, p.y), std::max(boundsMax.z, p.z)};
    }
}

namespace meshes {

namespace {
constexpr float kPi = 3.14159265358979f;

// Keeps the arrays in step: one position, one normal and two uv floats per vertex, so one index
// serves all three.
void vertex(Mesh& m, Vec3 p, Vec3 n, float u, float v) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(u);
    m.uvs.push_back(v);
}

// Appends a triangle wound so that cross(b - a, c - a) points along its vertex normals: the
// side the normals face is its front, for culling and for anyone reading the winding.
void facingTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    // The sum is not normalised, because only the sign of the dot product matters. A triangle with
    // no area, as at a sphere's pole, gives 0 and keeps the order it came in.
    Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    Vec3 pa = m.positions[a];
    if (dot(cross(m.positions[b] - pa, m.positions[c] - pa), n) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A grid of (cols+1) x (rows+1) vertices from `at(u, v)`, which gives each point and the way
// its surface faces.
template <class F>
void grid(Mesh& m, int cols, int rows, F at) {
    // Indices start after the vertices already present, so several grids can share one mesh: the
    // second face of a box starts at 4.
    uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            // Both counts must be at least 1, as they are divisors. The last column lands on u =
            // 1, so a closed shape repeats its first column there and the texture does not run
            // backwards across the seam.
            float u = float(c) / float(cols), v = float(r) / float(rows);
            auto [p, n] = at(u, v);
            vertex(m, p, n, u, v);
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // With cols = 2 a row holds 3 vertices, so the cell at r = 1, c = 0 has a = 3, b = 4,
            // d = 6 and e = 7, counted from base.
            uint32_t a = base + r * (cols + 1) + c, b = a + 1, d = a + (cols + 1), e = d + 1;
            facingTriangle(m, a, d, b);
            facingTriangle(m, b, d, e);
        }
}

struct PN {
    Vec3 p, n;
};
}  // namespace

Mesh sphere(float diameter, int segments, int rings) {
    Mesh m;
    float r = diameter * 0.5f;
    grid(m, segments, rings, [&](float u, float v) {
        // v climbs from the bottom pole (y = -1) to the top one, and u = 0 faces +z.
        float th = u * 2 * kPi, ph = v * kPi;
        Vec3 n{std::sin(ph) * std::sin(th), -std::cos(ph), std::sin(ph) * std::cos(th)};
        return PN{n * r, n};
    });
    return m;
}

Mesh box(Vec3 s) {
    Mesh m;
    Vec3 h = s * 0.5f;
    // Each row holds a face's normal, then the directions in which u and v grow. Faces share no
    // vertices, so every corner keeps a flat normal per face.
    const Vec3 axes[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                             {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                             {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (auto& f : axes) {
        Vec3 n = f[0], t = f[1], b = f[2];
        grid(m, 1, 1, [&](float u, float v) {
            // The sum is a corner of a cube reaching from -1 to 1, scaled by the half size: for
            // size (2, 4, 6) the +x face at u = v = 0 gives (1, -1, 1), then (1, -2, 3).
            Vec3 p = scaleEach(n + t * (u * 2 - 1) + b * (v * 2 - 1), h);
            return PN{p, n};
        });
    }
    return m;
}

Mesh capsule(float radius, float height, int segments) {
    Mesh m;
    // The height includes both caps: radius 0.5 and height 2 leave 0.5 on each side of the centre.
    // A height below the diameter gives a plain sphere.
    float half = std::max(height * 0.5f - radius, 0.f);
    int rings = 16;
    grid(m, segments, rings, [&](float u, float v) {
        float th = u * 2 * kPi, ph = v * kPi;
        Vec3 n{std::sin(ph) * std::sin(th), -std::cos(ph), std::sin(ph) * std::cos(th)};
        Vec3 p = n * radius;
        // The sphere is pulled apart between rows 7 and 8 of 16, and that stretched band becomes
        // the straight side.
        p.y += v < 0.5f ? -half : half;
        return PN{p, n};
    });
    return m;
}

Mesh disc(float radius, int segments) {
    Mesh m;
    vertex(m, {0, 0, 0}, {0, 0, 1}, 0.5f, 0.5f);
    for (int i = 0; i <= segments; ++i) {
        float a = float(i) / float(segments) * 2 * kPi;
        vertex(m, {std::cos(a) * radius, std::sin(a) * radius, 0}, {0, 0, 1}, 0.5f + 0.5f * std::cos(a),
               0.5f + 0.5f * std::sin(a));
    }
    // Vertex 0 is the centre and the rim runs counterclockwise seen from +z, so no winding check
    // is needed. With 4 segments the last triangle is 0, 4, 5, where 5 repeats the place of 1.
    for (int i = 1; i <= segments; ++i) m.indices.insert(m.indices.end(), {0u, uint32_t(i), uint32_t(i + 1)});
    return m;
}

Mesh quad(float w, float h) {
    Mesh m;
    grid(m, 1, 1, [&](float u, float v) { return PN{{(u - 0.5f) * w, (v - 0.5f) * h, 0}, {0, 0, 1}}; });
    return m;
}

Mesh domeShell(float radius, int segments, int rings) {
    Mesh m;
    // Faces point inward: the dome is seen, and collided with, from inside.
    grid(m, segments, rings, [&](float u, float v) {
        // v = 0 is the open base and v = 1 the top, a quarter turn up.
        float th = u * 2 * kPi, ph = v * kPi * 0.5f;
        Vec3 n{std::cos(ph) * std::cos(th), std::cos(ph) * std::sin(th), std::sin(ph)};
        return PN{n * radius, -n};
    });
    return m;
}

Mesh cone(float radius, float height, int segments) {
    Mesh m;
    // One row of cells joins the base at y = 0 to the tip; the base itself is left open.
    grid(m, segments, 1, [&](float u, float v) {
        float a = u * 2 * kPi;
        float r = radius * (1 - v);
        // The side runs inward by radius while it rises by height, so (height outward, radius up)
        // is perpendicular to it. Each tip vertex keeps the normal of its own column.
        Vec3 n = Vec3{std::sin(a) * height, radius, std::cos(a) * height}.normalized();
        return PN{{std::sin(a) * r, v * height, std::cos(a) * r}, n};
    });
    return m;
}

Mesh torus(float radius, float tube, int segments, int sides) {
    Mesh m;
    grid(m, segments, sides, [&](float u, float v) {
        // a goes round the ring and b round the tube, with b = 0 on the outermost edge.
        float a = u * 2 * kPi, b = v * 2 * kPi;
        Vec3 c{std::sin(a) * radius, 0, std::cos(a) * radius};
        Vec3 n{std::sin(a) * std::cos(b), std::sin(b), std::cos(a) * std::cos(b)};
        return PN{c + n * tube, n};
    });
    return m;
}

}  // namespace meshes
}  // namespace pd
