// The arena pieces that the scene does not hold itself: the water centre, the dome shells and
// the capsule that stands for the fly in the physics arena.
#include <memory>
#include <string>

#include "screens/zel_create_scene.h"
#include "state/object_names.h"

namespace pd {

namespace {

constexpr const char* kMeshFolder = "auto_export";
constexpr const char* kWaterMaterial = "Materials/water";
constexpr const char* kCapsuleTemplate = "Capsule";
constexpr float kCapsuleStartHeight = 10;
// The dome and centre assets are modelled with +z up; this turn stands them up in the world.
constexpr float kStandUpDegrees = 90;

// The piece's own mesh becomes its collision shape.
void addMeshCollider(GameObject& piece) {
    auto collider = std::make_unique<MeshCollider>();
    if (auto* r = piece.get<Renderer>()) collider->mesh = r->mesh;
    piece.attach(std::move(collider));
}

}  // namespace

void ZelCreateScene::myKupol(GameObject* go) {
    if (CountOfCirle < 1) return;
    std::string path = std::string(kMeshFolder) + "/kupol_" + std::to_string(CountOfCirle);
    GameObject* kupol = engine().instantiate(path, locationOfCenterOfArena, Quat::identity());
    partOfArena = kupol;
    if (!kupol || !go) return;
    kupol->transform().rotateAround(locationOfCenterOfArena, kLeft, kStandUpDegrees);
    addMeshCollider(*kupol);
    kupol->transform().setParent(&go->transform(), true);
    kupol->setName("kupol_" + go->name());
    // The shell is felt, not seen; its ring marks the arena during a run only.
    if (auto* r = kupol->get<Renderer>()) {
        r->setVisible(false);
        r->edgeShown = false;
    }
    kupol->setLayer(Layer::IgnoreRaycast);
}

void ZelCreateScene::myCenter(GameObject* go) {
    const Material* water = engine().resources().material(kWaterMaterial);
    std::string path = std::string(kMeshFolder) + "/center10x";
    GameObject* center = engine().instantiate(path, locationOfCenterOfArena, Quat::identity());
    partOfArena = center;
    if (!center || !go) return;
    Transform& t = center->transform();
    t.rotateAround(t.position(), kLeft, kStandUpDegrees);
    addMeshCollider(*center);
    center->setName(path);
    if (auto* r = center->get<Renderer>()) r->material = water;
    t.setParent(&go->transform(), true);
}

void ZelCreateScene::myCapsule(GameObject* go) {
    if (!go) return;
    GameObject* capsule = engine().instantiate(kCapsuleTemplate, go->transform().position(), Quat::identity());
    if (!capsule) return;
    float x = engine().random().range(-1, 1);
    float z = engine().random().range(-1, 1);
    capsule->transform().setPosition({x, kCapsuleStartHeight, z});
    // Lying down: the long axis (own y) along world +z.
    capsule->transform().setRotation(Quat::euler(90, 0, 0));
    if (auto* body = capsule->get<RigidBody>()) body->isKinematic = false;
    capsule->setName(objects::Capsule);
}

}  // namespace pd
