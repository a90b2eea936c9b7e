#pragma once
// Scene objects: a name, an active flag, tag, layer, parent and transform, and components.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math/vec.h"

namespace pd {

class Engine;
class GameObject;

// Counters the scene keeps for what is worked out once and kept: see Scene.
struct SceneVersions {
    uint64_t structure = 1;
    // The objects that report their moves and moved (they or a parent) since the scene's list
    // was last taken, each once: the physics world's colliders, so that still ones cost it nothing.
    std::vector<GameObject*> moved;
};

namespace tags {
inline constexpr const char* kUntagged = "Untagged";
inline constexpr const char* kRespawn = "Respawn";
inline constexpr const char* kMainCamera = "MainCamera";
}  // namespace tags

enum class Layer { Default = 0, IgnoreRaycast = 2 };
Layer layerFromName(const std::string& name, bool* ok = nullptr);
constexpr unsigned layerBit(Layer l) { return 1u << static_cast<unsigned>(l); }
// Ray casts with the default selection skip "Ignore Raycast".
constexpr unsigned kDefaultRaycastMask = ~layerBit(Layer::IgnoreRaycast);

class Component {
public:
    virtual ~Component() = default;
    GameObject& gameObject() const { return *owner_; }
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool e) { enabled_ = e; }

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
};

class Transform {
public:
    explicit Transform(GameObject& o) : owner_(o) {}
    Vec3 localPosition() const { return localPos_; }
    Quat localRotation() const { return localRot_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    const Mat4& localToWorld() const;

    // Moves along the object's own axes (scaled by nothing: a move of 1 is one world unit).
    void translateLocal(Vec3 d);
    // Turns position and orientation about the line through `point` along `axis`.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    // Turns the orientation about the object's own axis.
    void rotateLocal(Vec3 axis, float degrees);

    Transform* parent() const;
    // Changes whenever this transform or one above it changes: what a cached world shape
    // depends on.
    uint64_t version() const { return version_; }
    void setParent(Transform* parent, bool keepWorld);

private:
    void markDirty();
    GameObject& owner_;
    Vec3 localPos_{};
    Quat localRot_{};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{};
    mutable bool dirty_ = true;
    uint64_t version_ = 1;
};

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) {
        tag_ = std::move(t);
        ++versions_.structure;  // a kept tag lookup may now be out of date
    }
    Layer layer() const { return layer_; }
    void setLayer(Layer l) { layer_ = l; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const {
        // Asked for every behaviour and collider in every step: the parents are walked only
        // after the scene's structure changed.
        return activeSeenAt_ == versions_.structure ? activeInHierarchy_ : workOutActive();
    }
    void setActive(bool a);
    bool destroyed() const { return destroyed_; }
    uint64_t id() const { return id_; }
    // From now on every change of its world transform puts it on the scene's list of moved objects.
    void reportMoves() { reportsMoves_ = true; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Depth-first search of this object's subtree (itself included) by exact name.
    GameObject* findInChildren(const std::string& name);

    Engine& engine() const { return engine_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    void attach(std::unique_ptr<Component> c);
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> r;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) r.push_back(t);
        return r;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class Scene;
    bool workOutActive() const;
    Engine& engine_;
    SceneVersions& versions_;  // the scene's
    std::string name_;
    std::string tag_ = tags::kUntagged;
    Layer layer_ = Layer::Default;
    bool active_ = true;
    bool destroyed_ = false;
    bool reportsMoves_ = false;
    bool onMovedList_ = false;
    mutable bool activeInHierarchy_ = true;
    mutable uint64_t activeSeenAt_ = 0;  // the scene's structure version it was worked out at
    uint64_t id_ = 0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// A weak reference to a scene object: reads as missing once the object is destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* o);  // NOLINT: references are made from objects freely
    GameObject* get() const { return ref_.expired() ? nullptr : object_; }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool missing() const { return get() == nullptr; }

private:
    // The raw pointer is read only while the weak one has not expired: no reference count is
    // touched on the way, as bubbles ask for their targets every step.
    GameObject* object_ = nullptr;
    std::weak_ptr<GameObject> ref_;
};

}  // namespace pd
