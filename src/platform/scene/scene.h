#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/game_object.h"

namespace pd {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& create(const std::string& name, GameObject* parent = nullptr);
    // Exact name, active objects only.
    GameObject* find(const std::string& name) const;
    // The component of the active object of that name, or nullptr when either is missing.
    template <class T>
    T* findComponent(const std::string& name) const {
        GameObject* o = find(name);
        return o ? o->get<T>() : nullptr;
    }
    std::vector<GameObject*> findWithTag(const std::string& tag) const;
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
    uint64_t nextId_ = 1;
};

}  // namespace pd
