#pragma once
// Meshes and textures on the GPU, uploaded the first time they are drawn.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gl/gl.h"
#include "platform/math/vec.h"
#include "platform/pictures/drawn_picture.h"
#include "platform/resources/mesh.h"

namespace pd::render {

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    // The winding that faces outward (the way the normals point) as this view sees it.
    GLenum frontFace = GL_CW;
    // A sphere about its own origin (a bubble): its film may be drawn on a quad facing the eye.
    bool sphere = false;
    float radius = 0;
};

class MeshCache {
public:
    // Every mesh's vertex array reads its per-instance model matrices from `instances`.
    explicit MeshCache(GLuint instances) : instances_(instances) {}
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    const GpuMesh& get(const Mesh& mesh);
    // A sphere drawn with `pixelsPerUnit` pixels on screen for a unit of its own at most: small on
    // screen, a coarser one of its radius, as its own detail would not show and a software
    // renderer pays for every triangle; else the sphere itself.
    const GpuMesh& coarserSphere(const GpuMesh& sphere, float pixelsPerUnit);
    // A quad with corners at -1 and 1 in x and y, reading model matrices as the meshes do.
    const GpuMesh& facingQuad();
    // Frees the meshes not drawn in the last `frames` frames (those of an engine that is gone).
    void endFrame(uint64_t frames = 600);

private:
    // A new engine may put another mesh at a freed address: the entry must match it too.
    struct Key {
        const Mesh* mesh;
        size_t vertices, indices;
        float firstX, lastX;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        GpuMesh gpu;
        uint64_t lastUsed = 0;
    };
    void release(GpuMesh& m);
    GpuMesh upload(const Mesh& mesh);
    GLuint instances_;
    uint64_t frame_ = 0;
    std::map<Key, Entry> meshes_;
    std::map<std::pair<float, int>, GpuMesh> coarseSpheres_;  // by radius and segments
    GpuMesh quad_;
};

// Indices of quads (two triangles each, four vertices a quad) for the vertex arrays of texts.
class QuadIndices {
public:
    QuadIndices();
    ~QuadIndices();
    QuadIndices(const QuadIndices&) = delete;
    QuadIndices& operator=(const QuadIndices&) = delete;
    // Binds the indices to `vao`, with room for at least `quads`.
    void reserve(GLuint vao, size_t quads);

private:
    GLuint buffer_ = 0;
    size_t capacity_ = 0;
};

class TextureCache {
public:
    explicit TextureCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    // The texture of an image under assets/, coloured when it is a picture of paints (see
    // painted); 0 when it cannot be read (said once).
    GLuint get(const std::string& path, const std::vector<Color>& paint = {});
    // Width over height of a texture got before; 1 when unknown.
    float aspect(const std::string& path) const;
    // The texture of a picture the game draws, finished first when it is not yet whole.
    GLuint drawn(DrawnPicture& picture);

private:
    struct Texture {
        GLuint id = 0;
        float aspect = 1;
    };
    std::string assetsDir_;
    std::map<std::string, Texture> textures_;
    std::map<std::string, GLuint> drawn_;  // by the picture's name
};

}  // namespace pd::render
