/*
 * Keeps the tree of scene objects and works out world poses and active state from it on demand.
 * The local setters mark the whole subtree stale and the matrix is rebuilt on the next read, while
 * world rotation and scale are walked up the parents each time. Changes of parent, name or active
 * flag raise the scene's structure version, which outdates kept lookups.
 */
#include "platform/scene/game_object.h"

#include "platform/engine/engine.h"

namespace pd {

Layer layerFromName(const std::string& name, bool* ok) {
    if (ok) *ok = true;
    if (name == "Default") return Layer::Default;
    if (name == "Ignore Raycast") return Layer::IgnoreRaycast;
    if (ok) *ok = false;
    return Layer::Default;
}

void Transform::markDirty() {
    dirty_ = true;
    ++version_;
    // The flag keeps an object on the list once however often it moves; Scene::takeMoved clears
    // it.
    if (owner_.reportsMoves_ && !owner_.onMovedList_) {
        owner_.onMovedList_ = true;
        owner_.versions_.moved.push_back(&owner_);
    }
    // Children are visited even when already dirty, since their version and moved entry must
    // follow this change too.
    for (GameObject* c : owner_.children_) c->transform_.markDirty();
}

void Transform::setLocalPosition(Vec3 p) {
    localPos_ = p;
    markDirty();
}
void Transform::setLocalRotation(Quat q) {
    localRot_ = q.normalized();
    markDirty();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

const Mat4& Transform::localToWorld() const {
    if (dirty_) {
        Mat4 local = Mat4::trs(localPos_, localRot_, localScale_);
        // Asking the parent for its matrix first brings every stale ancestor up to date.
        world_ = owner_.parent_ ? owner_.parent_->transform_.localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    const Mat4& m = localToWorld();
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

Quat Transform::rotation() const {
    Quat q = localRot_;
    for (GameObject* p = owner_.parent_; p; p = p->parent_) q = p->transform_.localRot_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (GameObject* p = owner_.parent_; p; p = p->parent_) s = scaleEach(s, p->transform_.localScale_);
    return s;
}

void Transform::setPosition(Vec3 p) {
    if (!owner_.parent_) return setLocalPosition(p);
    const Transform& pt = owner_.parent_->transform_;
    // Undoes the parent's pose in reverse: offset, rotation, then scale. Under an unrotated parent
    // at x = 10 with scale 2, world x = 14 becomes local 2. An axis the parent scales to 0 gets 0
    // instead of a division by zero.
    Vec3 rel = pt.rotation().inverse().rotate(p - pt.position());
    Vec3 s = pt.lossyScale();
    setLocalPosition({s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0});
}

void Transform::setRotation(Quat q) {
    if (!owner_.parent_) return setLocalRotation(q);
    setLocalRotation(owner_.parent_->transform_.rotation().inverse() * q);
}

void Transform::translateLocal(Vec3 d) { setPosition(position() + rotation().rotate(d)); }

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::axisAngle(axis, degrees);
    Vec3 p = position();
    setPosition(point + q.rotate(p - point));
    setRotation(q * rotation());
}

void Transform::rotateLocal(Vec3 axis, float degrees) {
    // Multiplying on the right turns in the object's own frame; rotateAround multiplies on the
    // left to turn about a world axis.
    setLocalRotation(localRot_ * Quat::axisAngle(axis, degrees));
}

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

void Transform::setParent(Transform* parent, bool keepWorld) {
    // The world pose must be read before the relinking below, because all three getters depend on
    // parent_.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    owner_.engine_.scene().structureChanged();
    GameObject* old = owner_.parent_;
    if (old) std::erase(old->children_, &owner_);
    owner_.parent_ = parent ? &parent->owner_ : nullptr;
    if (owner_.parent_) owner_.parent_->children_.push_back(&owner_);
    markDirty();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent of scale 2 gives local scale 3.
        setLocalScale({ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0});
    }
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), versions_(engine.scene().versions()), name_(std::move(name)),
      transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string n) {
    std::string old = std::move(name_);
    name_ = std::move(n);
    engine_.scene().renamed(*this, old);
}

bool GameObject::workOutActive() const {
    // The stamp starts at 0 and the scene's version at 1, so the first question always walks the
    // parents.
    activeSeenAt_ = versions_.structure;
    activeInHierarchy_ = true;
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) activeInHierarchy_ = false;
    return activeInHierarchy_;
}

void GameObject::setActive(bool a) {
    if (active_ == a) return;
    active_ = a;
    engine_.scene().structureChanged();
    if (!a) engine_.onDeactivated(*this);
}

GameObject* GameObject::findInChildren(const std::string& name) {
    if (name_ == name) return this;
    for (GameObject* c : children_)
        if (GameObject* f = c->findInChildren(name)) return f;
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    // The owner is set before the engine hears of the component, so gameObject() already works
    // there.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    engine_.onComponentAdded(*raw);
}

ObjectRef::ObjectRef(GameObject* o) {
    if (!o) return;
    // For an object the scene does not hold, shared() gives an empty pointer and the reference
    // reads as missing.
    ref_ = o->engine().scene().shared(*o);
    object_ = ref_.expired() ? nullptr : o;
}

}  // namespace pd
