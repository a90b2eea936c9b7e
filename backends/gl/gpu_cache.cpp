#include "gl/gpu_cache.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gl/image.h"
#include "gl/shaders.h"

namespace pd::render {

namespace {

// Whether the triangles turn the way the normals point; the camera looks along +z with x
// right and y up, so such triangles are seen clockwise.
GLenum outwardWinding(const Mesh& m) {
    double agree = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        if (std::max({a, b, c}) >= m.normals.size()) return GL_CW;
        Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        agree += dot(cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]), n);
    }
    return agree >= 0 ? GL_CW : GL_CCW;
}

// The radius when every vertex lies at one distance from the origin, else 0.
float sphereRadius(const Mesh& m) {
    if (m.positions.size() < 32) return 0;
    float lo = m.positions[0].length(), hi = lo;
    for (const Vec3& p : m.positions) {
        float r = p.length();
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    return hi > 0 && lo > 0.98f * hi ? hi : 0;
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, e] : meshes_) release(e.gpu);
    for (auto& [key, gpu] : coarseSpheres_) release(gpu);
    if (quad_.vao) release(quad_);
}

const GpuMesh& MeshCache::facingQuad() {
    if (!quad_.vao) {
        Mesh quad;
        quad.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        quad.indices = {0, 1, 2, 0, 2, 3};
        quad_ = upload(quad);
    }
    return quad_;
}

void MeshCache::release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
}

void MeshCache::endFrame(uint64_t frames) {
    ++frame_;
    if (frame_ % 64 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed <= frames) {
            ++it;
            continue;
        }
        release(it->second.gpu);
        it = meshes_.erase(it);
    }
}

const GpuMesh& MeshCache::get(const Mesh& mesh) {
    Key key{&mesh, mesh.positions.size(), mesh.indices.size(), mesh.positions.empty() ? 0 : mesh.positions.front().x,
            mesh.positions.empty() ? 0 : mesh.positions.back().x};
    auto found = meshes_.find(key);
    if (found != meshes_.end()) {
        found->second.lastUsed = frame_;
        return found->second.gpu;
    }

    Entry& e = meshes_[key];
    e.gpu = upload(mesh);
    e.lastUsed = frame_;
    return e.gpu;
}

const GpuMesh& MeshCache::coarserSphere(const GpuMesh& sphere, float pixelsPerUnit) {
    // Segments around: enough to keep the outline within a third of a pixel of the circle.
    float across = 2 * sphere.radius * pixelsPerUnit;
    int segments = across < 8 ? 8 : across < 32 ? 16 : 0;
    if (segments == 0 || segments * segments >= sphere.indexCount / 3) return sphere;
    auto [at, made] = coarseSpheres_.try_emplace({sphere.radius, segments});
    if (made) at->second = upload(meshes::sphere(2 * sphere.radius, segments, segments / 2));
    return at->second;
}

GpuMesh MeshCache::upload(const Mesh& mesh) {
    // Interleaved position, normal, uv.
    std::vector<float> data;
    data.reserve(mesh.positions.size() * 8);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3 p = mesh.positions[i];
        Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 0, 1};
        float u = 2 * i + 1 < mesh.uvs.size() ? mesh.uvs[2 * i] : 0;
        float v = 2 * i + 1 < mesh.uvs.size() ? mesh.uvs[2 * i + 1] : 0;
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, u, v});
    }
    GpuMesh m;
    m.indexCount = GLsizei(mesh.indices.size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(attrib::kPosition);
    glVertexAttribPointer(attrib::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(attrib::kNormal);
    glVertexAttribPointer(attrib::kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(attrib::kUv);
    glVertexAttribPointer(attrib::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    for (GLuint col = 0; col < 4; ++col) {
        glEnableVertexAttribArray(attrib::kModel + col);
        glVertexAttribDivisor(attrib::kModel + col, 1);
    }
    glBindVertexArray(0);
    m.frontFace = outwardWinding(mesh);
    m.radius = sphereRadius(mesh);
    m.sphere = m.radius > 0;
    return m;
}

QuadIndices::QuadIndices() { glGenBuffers(1, &buffer_); }
QuadIndices::~QuadIndices() { glDeleteBuffers(1, &buffer_); }

void QuadIndices::reserve(GLuint vao, size_t quads) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_);
    if (quads <= capacity_) return;
    capacity_ = std::max(quads, capacity_ * 2);
    std::vector<uint32_t> idx;
    idx.reserve(capacity_ * 6);
    for (uint32_t q = 0; q < capacity_; ++q) {
        uint32_t b = q * 4;
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
}

TextureCache::~TextureCache() {
    for (auto& [path, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
    for (auto& [name, id] : drawn_) glDeleteTextures(1, &id);
}

float TextureCache::aspect(const std::string& path) const {
    auto found = textures_.find(path);
    return found == textures_.end() ? 1 : found->second.aspect;
}

namespace {

// A texture of RGBA bytes, bottom row first, smooth at any size it is drawn.
GLuint upload(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

GLuint TextureCache::get(const std::string& path, const std::vector<Color>& paint) {
    // One picture of paints gives a texture for each set of colours.
    std::string key = path;
    for (const Color& c : paint) key += "|" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    auto found = textures_.find(key);
    if (found != textures_.end()) return found->second.id;
    Image img = readImage(assetsDir_ + "/" + path);
    if (!paint.empty()) img = painted(img, paint);
    GLuint t = 0;
    if (img.width == 0)
        std::fprintf(stderr, "popdome: cannot read the texture %s/%s; drawing without it\n", assetsDir_.c_str(),
                     path.c_str());
    else
        t = upload(img.width, img.height, img.pixels.data());
    textures_[key] = {t, img.height > 0 ? float(img.width) / float(img.height) : 1};
    return t;
}

// Pictures of one name are the same picture whoever drew them.
GLuint TextureCache::drawn(DrawnPicture& picture) {
    GLuint& t = drawn_[picture.name()];
    if (!t) {
        const Picture& p = picture.picture();
        t = upload(p.width, p.height, p.rgba.data());
    }
    return t;
}

}  // namespace pd::render
