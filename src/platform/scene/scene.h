#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/game_object.h"

namespace pd {

class Engine;

// A name that is looked up again and again (a bubble looking for its target every step). The
// scene remembers that it missed until an object could have come to answer it, so a repeated
// miss costs no hashing.
class RepeatedLookup {
public:
    const std::string& name() const { return name_; }
    void setName(std::string name) {
        name_ = std::move(name);
        missedAt_ = 0;
    }

private:
    friend class Scene;
    std::string name_;
    uint64_t missedAt_ = 0;  // the scene's structure version of the last miss; 0 for none
};

class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& create(const std::string& name, GameObject* parent = nullptr);
    // Exact name, active objects only.
    GameObject* find(const std::string& name) const;
    // Exact name, inactive objects too: the first of that name made.
    GameObject* findAny(const std::string& name) const;
    // The component of the active object of that name, or nullptr when either is missing.
    template <class T>
    T* findComponent(const std::string& name) const {
        GameObject* o = find(name);
        return o ? o->get<T>() : nullptr;
    }
    // As find(name), remembering a miss.
    GameObject* find(RepeatedLookup& lookup) const;
    // True while nothing happened that could make the lookup's last miss a hit.
    bool stillMisses(const RepeatedLookup& lookup) const { return lookup.missedAt_ == versions_.structure; }
    // Changes whenever an object is made, renamed, activated, deactivated, moved to another
    // parent, retagged or removed: what a name or tag lookup or a cached hierarchy walk depends on.
    uint64_t structureVersion() const { return versions_.structure; }
    void structureChanged() { ++versions_.structure; }
    SceneVersions& versions() { return versions_; }
    // The objects that report their moves and moved since the last call, each once; the list
    // lasts until the next call.
    const std::vector<GameObject*>& takeMoved();
    // Active objects with the tag, in creation order; kept until the structure changes, as the
    // main camera is asked for many times a frame. The list lasts until the next call.
    const std::vector<GameObject*>& findWithTag(const std::string& tag) const;
    // In creation order; inactive objects only when asked for.
    std::vector<GameObject*> all(bool includeInactive = false) const;
    size_t size() const { return objects_.size(); }

    // Carried out at the end of the frame; until then the object is found and runs.
    void destroy(GameObject& o);
    // Removes the objects destroyed this frame; `gone` sees each before it is freed.
    void flushDestroys(const std::function<void(GameObject&)>& gone);
    bool hasPendingDestroys() const { return !pendingDestroy_.empty(); }
    void clear(const std::function<void(GameObject&)>& gone);

    std::shared_ptr<GameObject> shared(const GameObject& o) const;
    void renamed(GameObject& o, const std::string& oldName);

private:
    Engine& engine_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::unordered_map<const GameObject*, size_t> index_;
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
    std::vector<GameObject*> pendingDestroy_;
    struct TagLookup {
        uint64_t at = 0;  // the structure version it was made at
        std::vector<GameObject*> objects;
    };
    mutable std::unordered_map<std::string, TagLookup> byTag_;
    uint64_t nextId_ = 1;
    SceneVersions versions_;
    std::vector<GameObject*> taken_;  // the last list takeMoved gave
};

}  // namespace pd
