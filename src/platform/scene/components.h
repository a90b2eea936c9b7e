#pragma once
// The engine's stock components. Backends read them; the null backends only record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vec.h"
#include "platform/physics/physics.h"
#include "platform/scene/game_object.h"

namespace pd {

struct Material;
struct Mesh;
struct AnimatorController;
struct AnimationClip;

class Renderer final : public Component {
public:
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    // Hidden renderers are not drawn; the flag is the component's enabled state.
    bool visible() const { return enabled(); }
    void setVisible(bool v) { setEnabled(v); }
    // Whether the ring of a material with an edge is drawn round the mesh's foot, shown or hidden.
    bool edgeShown = true;
};

class TextLabel final : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float size = 10;        // cap height in world units
    int align = 0;          // -1 left, 0 centre, 1 right
    float fadeAfter = 0;    // seconds after it shows (or its animation starts) the renderer fades it out; 0 never
};

class Light final : public Component {
public:
    enum class Type { Directional, Point };
    Type type = Type::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
};

class SoundSource : public Component {
public:
    std::string clip;
    float volume = 1;
    int playCount = 0;  // how often it was started, for tests and the null audio
    const uint64_t voice = nextVoice();  // its own voice on the audio device
    // Plays from the start; a disabled source stays silent.
    void play();

private:
    static uint64_t nextVoice();
};

class Animator : public Component {
public:
    const AnimatorController* controller = nullptr;
    // Fires a named trigger: plays the controller's clip for it from the beginning.
    void setTrigger(const std::string& name);
    // Advances the playing clip by `dt` seconds of game time and applies it.
    void advance(double dt);
    const AnimationClip* playing() const { return clip_; }
    // How many triggers were ever fired; the renderer starts a label's fade anew when it moves.
    uint64_t triggerCount() const { return triggerCount_; }
    // The most recent triggers, in order; older ones fall off so a long session holds no more.
    std::vector<std::string> firedTriggers;
    static constexpr size_t kTriggersKept = 32;

private:
    const AnimationClip* clip_ = nullptr;
    double time_ = 0;
    uint64_t triggerCount_ = 0;
};

class Camera : public Component {
public:
    // Vertical field of view in landscape; in portrait the horizontal field of view keeps it,
    // so the same square of the world stays in view whichever way the phone is held.
    float fieldOfView = 30;
    float nearPlane = 1;
    float farPlane = 2000;
    Color background{0.1f, 0.2f, 0.3f, 1};
    float verticalFov(float aspect) const;
    // Ray from the camera through a screen point (pixels, origin bottom left).
    Ray screenPointToRay(float x, float y, float width, float height) const;
    // Screen point of a world point; z is the depth along the view (negative: behind).
    Vec3 worldToScreenPoint(Vec3 p, float width, float height) const;
};

}  // namespace pd
