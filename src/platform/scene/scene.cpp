/*
 * Holds the scene's objects in creation order and answers lookups by name and tag. An index by
 * address and buckets by name are kept in step with that list. Destroying only marks and queues an
 * object and its subtree; flushDestroys later takes them out of every table. The structure version
 * tells remembered misses and tag lists when they must be worked out again.
 */
#include "platform/scene/scene.h"

#include <algorithm>

namespace pd {

Scene::~Scene() = default;

GameObject& Scene::create(const std::string& name, GameObject* parent) {
    structureChanged();
    auto o = std::make_shared<GameObject>(engine_, name);
    o->id_ = nextId_++;
    index_[o.get()] = objects_.size();
    byName_[name].push_back(o.get());
    objects_.push_back(o);
    if (parent) o->transform().setParent(&parent->transform(), false);
    return *o;
}

GameObject* Scene::find(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* Scene::findAny(const std::string& name) const {
    for (auto& o : objects_)
        if (o->name() == name) return o.get();
    return nullptr;
}

GameObject* Scene::find(RepeatedLookup& lookup) const {
    if (stillMisses(lookup)) return nullptr;
    GameObject* o = find(lookup.name_);
    // A hit stores 0, which matches no version since counting starts at 1, so only misses are
    // remembered.
    lookup.missedAt_ = o ? 0 : versions_.structure;
    return o;
}

const std::vector<GameObject*>& Scene::findWithTag(const std::string& tag) const {
    TagLookup& kept = byTag_[tag];
    // A new entry has version 0, so it fails this test and is filled below.
    if (kept.at == versions_.structure) return kept.objects;
    kept.objects.clear();
    for (auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy()) kept.objects.push_back(o.get());
    kept.at = versions_.structure;
    return kept.objects;
}

std::vector<GameObject*> Scene::all(bool includeInactive) const {
    std::vector<GameObject*> r;
    r.reserve(objects_.size());
    for (auto& o : objects_)
        if (includeInactive || o->activeInHierarchy()) r.push_back(o.get());
    return r;
}

void Scene::destroy(GameObject& o) {
    // Stops an object from being queued twice, as when a child and then its parent are destroyed
    // in one frame.
    if (o.destroyed_) return;
    o.destroyed_ = true;
    pendingDestroy_.push_back(&o);
    for (GameObject* c : o.children_) destroy(*c);
}

void Scene::flushDestroys(const std::function<void(GameObject&)>& gone) {
    if (pendingDestroy_.empty()) return;
    structureChanged();
    auto doomed = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (GameObject* o : doomed) {
        gone(*o);
        if (o->parent_ && !o->parent_->destroyed_) std::erase(o->parent_->children_, o);
        auto& bucket = byName_[o->name_];
        std::erase(bucket, o);
        if (bucket.empty()) byName_.erase(o->name_);
    }
    // The moved list holds raw pointers, so it must be purged while the objects can still be read,
    // before the next line drops them.
    std::erase_if(versions_.moved, [](const GameObject* o) { return o->destroyed_; });
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->destroyed_; });
    // Erasing shifts later objects down: with slot 1 of 3 gone, slot 2 becomes 1, so the positions
    // are rebuilt.
    index_.clear();
    for (size_t i = 0; i < objects_.size(); ++i) index_[objects_[i].get()] = i;
}

void Scene::clear(const std::function<void(GameObject&)>& gone) {
    for (auto& o : objects_) destroy(*o);
    flushDestroys(gone);
}

const std::vector<GameObject*>& Scene::takeMoved() {
    taken_.clear();
    std::swap(taken_, versions_.moved);
    // Clearing the flag lets the object be listed again on its next move.
    for (GameObject* o : taken_) o->onMovedList_ = false;
    return taken_;
}

std::shared_ptr<GameObject> Scene::shared(const GameObject& o) const {
    auto it = index_.find(&o);
    return it == index_.end() ? nullptr : objects_[it->second];
}

void Scene::renamed(GameObject& o, const std::string& oldName) {
    structureChanged();
    auto it = byName_.find(oldName);
    if (it != byName_.end()) {
        std::erase(it->second, &o);
        if (it->second.empty()) byName_.erase(it);
    }
    // The object joins the end of its new bucket, so find() prefers active objects that were there
    // earlier.
    byName_[o.name_].push_back(&o);
}

}  // namespace pd
