#pragma once
// Everything the game loads by path: materials, meshes, animation clips and controllers, and
// object templates. A resource of another kind reads as missing.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/vec.h"
#include "platform/resources/asset_node.h"
#include "platform/resources/mesh.h"
#include "platform/text/strings.h"

namespace pd {

struct Material {
    std::string path;
    std::string shader = "lit";  // lit, unlit, water, bubble, glow, face
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};
    Color rim{1, 1, 1, 0};
    Color edge{0, 0, 0, 0};   // a line drawn where the object stands on the water, shown or hidden
    Color burst{0, 0, 0, 0};  // a flash drawn where a shown object of it vanishes
    std::string texture;       // image path under assets/, optional
    std::vector<Color> paint;  // when set, the texture is a picture of paints that these colour
    std::string caption;       // text drawn on a face material
    Color captionColor{0, 0, 0, 1};
    bool transparent = false;
};

enum class Ease { Linear, In, Out, InOut, OutBack };

struct AnimationChannel {
    enum class Property { Position, Rotation, Scale } property = Property::Scale;
    struct Key {
        float time;
        Vec3 value;  // rotation as Euler degrees
    };
    std::vector<Key> keys;
    Ease ease = Ease::Linear;
    Vec3 sample(float t) const;
};

struct AnimationClip {
    std::string path;
    float length = 0;
    std::vector<AnimationChannel> channels;
};

struct AnimatorController {
    std::string path;
    std::map<std::string, const AnimationClip*> triggers;
};

// An object tree that instantiation copies into the scene.
struct Template {
    std::string path;
    std::optional<AssetNode> root;
};

class Resources {
public:
    // Loads every catalogue file (*.json) under `dir`, in name order; throws AssetError.
    void loadDirectory(const std::string& dir);
    void loadDocument(std::shared_ptr<AssetDocument> doc);

    const Material* material(const std::string& path) const;
    const Mesh* mesh(const std::string& path) const;
    const AnimationClip* clip(const std::string& path) const;
    const AnimatorController* controller(const std::string& path) const;
    const Template* templ(const std::string& path) const;
    bool contains(const std::string& path) const { return entries_.count(path) != 0; }
    // The captions of face materials in the player's language.
    void translateCaptions(const Strings& strings);
    // A mesh given inline in an asset ({"shape": ...}) or by path.
    const Mesh* meshFrom(const AssetNode& node);

private:
    struct Entry {
        std::unique_ptr<Material> material;
        std::unique_ptr<Mesh> mesh;
        std::unique_ptr<AnimationClip> clip;
        std::unique_ptr<AnimatorController> controller;
        std::unique_ptr<Template> templ;
    };
    void add(const std::string& path, const AssetNode& node);
    const AnimationClip* clipFrom(const AssetNode& node, const std::string& name);
    std::map<std::string, Entry> entries_;
    std::vector<std::unique_ptr<Mesh>> inlineMeshes_;
    std::vector<std::unique_ptr<AnimationClip>> inlineClips_;
};

Mesh buildMesh(const AssetNode& node);

}  // namespace pd
