#pragma once
// What one frame draws, read from the scene: the camera, the lights, the mesh batches and the
// texts, before any GL call.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/vec.h"
#include "gl/font.h"
#include "gl/shaders.h"
#include "platform/resources/resources.h"

namespace pd {
class Engine;
class GameObject;
}  // namespace pd

namespace pd::render {

struct Instance {
    Mat4 model;
    float depth;  // along the camera's view
};

// Every visible renderer with the same mesh and material that reaches into the camera's view.
struct Batch {
    const Mesh* mesh;
    const Material* material;
    ShaderKind kind;
    bool transparent;
    float depth;  // of its farthest instance
    std::vector<Instance> instances;
};

struct TextItem {
    const std::string* text;
    Mat4 placement;  // text space (cap height 1) to world
    Color color;
    int align;
    float outline;  // 1 for labels, which float over anything; 0 for captions on their face
    float depth;
    const GameObject* owner = nullptr;  // a label's object, for its fade
    float fadeAfter = 0;
};

struct PointLightView {
    Vec3 position, color;
    float range;
};

// A glow added to what lies behind, facing the camera: round around a point light, so the light
// itself is seen (the fly's lamps at night), or a ring (a pop, the arena's edge).
struct Halo {
    Vec3 position, color;
    float radius;
    float depth;
    float lift = 0;  // how far it is pulled toward the camera, so a lamp's own body does not cut it
    float ring = 0;  // the ring's width as a share of the radius; 0 for a round glow
};

// A shown renderer whose material bursts when it vanishes.
struct Burstable {
    uint64_t id;
    Vec3 position, color;
    float radius;
};

// Where a view looks from and how it is lit: what a view of part of a scene shares with it.
struct ViewSetting {
    Mat4 viewProj;
    Vec3 cameraPos, forward, right, up;
    float pixelsPerUnit = 1;  // on screen, for a thing one unit away along the view
    Color background{0, 0, 0, 1};
    bool hasCamera = false;
    Vec3 sunDirection{0, -1, 0}, sunColor{};
    std::vector<PointLightView> points;
};

struct SceneView : ViewSetting {
    std::vector<Batch> batches;
    std::vector<TextItem> texts;
    std::vector<Halo> halos;
    std::vector<Burstable> burstables;
};

// The largest factor by which `model` stretches a length.
float largestScale(const Mat4& model);

// Reads the scene as the main camera sees it on a `width` x `height` screen; with `only`, just
// that object and the objects under it. Renderers wholly outside the view (the screens waiting
// beside the arena) are left out.
SceneView gatherScene(Engine& engine, int width, int height, Font& font, const GameObject* only = nullptr);
// The cap height a face's caption is drawn at, in the face mesh's units: as large as the face's
// height allows, smaller where a long caption would pass its sides. 0 for a flat mesh.
float captionCapHeight(Font& font, const Mesh& face, const std::string& caption);

// The camera's view and projection: camera space x right, y up, z forward.
Mat4 viewProjection(const GameObject& camera, float verticalFovDeg, float aspect, float nearPlane, float farPlane);

}  // namespace pd::render
