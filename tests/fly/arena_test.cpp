// The arena built at scene start: two invisible dome shells, the water centre and the capsule.
#include "fly_fixture.h"
#include "screens/zel_create_scene.h"

namespace pd::testing {
namespace {

// Checks the objects the scene start leaves around the two centres by looking them up by name,
// reading their transforms and casting rays. Objects are counted where exactly one is expected,
// because a lookup by name would not reveal a duplicate. The later tests turn from layout to
// behaviour: the capsule falls, is thrown at the shell, and the dome builder is called by hand
// with other ring counts. The capsule moves inside the shell of SphereZero, while rays from the
// screen meet the shell of SpherePound.
struct ArenaTest : FlyTest {
    int countNamed(const std::string& name) {
        int n = 0;
        for (GameObject* o : game->engine().scene().all(true)) n += o->name() == name;
        return n;
    }
    // Goes through all hits along the ray rather than the nearest one, so an object in front
    // cannot hide the named one.
    bool rayMeets(const std::string& name, const Ray& ray, unsigned mask) {
        for (const RayHit& h : game->engine().physics().raycastAll(ray, mask))
            if (h.object->name() == name) return true;
        return false;
    }
};

TEST_F(ArenaTest, EachCentreCarriesOneHiddenDomeStandingUp) {
    for (const char* centre : {"SphereZero", "SpherePound"}) {
        SCOPED_TRACE(centre);
        std::string name = std::string("kupol_") + centre;
        ASSERT_EQ(countNamed(name), 1);
        GameObject& dome = need(name);
        EXPECT_EQ(dome.parent(), &need(centre));
        EXPECT_FALSE(dome.get<Renderer>()->visible());
        EXPECT_EQ(dome.layer(), Layer::IgnoreRaycast);
        EXPECT_LT(distance(dome.transform().position(), need(centre).transform().position()), 1e-4f);
        // The asset's +z is up and its +y along world -z.
        EXPECT_LT(distance(dome.transform().rotation().rotate({0, 0, 1}), {0, 1, 0}), 1e-5f);
        // A second axis is needed because the first leaves the turn about itself free. Together
        // they fix a quarter turn about x.
        EXPECT_LT(distance(dome.transform().rotation().rotate({0, 1, 0}), {0, 0, -1}), 1e-5f);
        ASSERT_NE(dome.get<MeshCollider>(), nullptr);
        EXPECT_EQ(dome.get<MeshCollider>()->mesh, dome.get<Renderer>()->mesh);
    }
}

TEST_F(ArenaTest, RaysPassThroughTheDomesButNotWithEveryLayer) {
    Ray down{{0, 100, 0}, {0, -1, 0}};
    EXPECT_FALSE(rayMeets("kupol_SphereZero", down, kDefaultRaycastMask));
    // The same ray with every layer bit set does hit, so the miss above comes from the dome's
    // layer and not from an absent collider.
    EXPECT_TRUE(rayMeets("kupol_SphereZero", down, ~0u));
    GameObject& camera = *game->engine().mainCamera();
    // On a 390x844 screen the first point is the exact middle (390 / 2, 844 / 2); the others lie
    // to either side of it.
    for (auto [x, y] : {std::pair{195.f, 422.f}, {120.f, 350.f}, {280.f, 500.f}}) {
        Ray fromScreen = game->engine().screenRay(x, y);
        EXPECT_FALSE(rayMeets("kupol_SpherePound", fromScreen, kDefaultRaycastMask)) << x << "," << y;
        EXPECT_TRUE(rayMeets("kupol_SpherePound", fromScreen, ~0u)) << x << "," << y;
    }
    EXPECT_EQ(camera.name(), "Main Camera");
}

TEST_F(ArenaTest, TheWaterCentreLiesFlatAtSphereZeroOnly) {
    // One such object in the whole scene, with SphereZero as its parent, means SpherePound has
    // none.
    ASSERT_EQ(countNamed("auto_export/center10x"), 1);
    GameObject& water = need("auto_export/center10x");
    EXPECT_EQ(water.parent(), &need("SphereZero"));
    EXPECT_LT(distance(water.transform().position(), need("SphereZero").transform().position()), 1e-4f);
    EXPECT_LT(distance(water.transform().rotation().rotate({0, 0, 1}), {0, 1, 0}), 1e-5f);
    EXPECT_TRUE(water.get<Renderer>()->visible());
    EXPECT_EQ(water.get<Renderer>()->material, game->engine().resources().material("Materials/water"));
    EXPECT_NE(water.get<MeshCollider>(), nullptr);
}

TEST_F(ArenaTest, TheCapsuleStartsHighNearTheOriginLyingAlongZ) {
    // Several seeds, because x and z vary within one unit of the origin while the height is fixed
    // at 10.
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        boot(options(seed));
        ASSERT_EQ(countNamed("Capsule"), 1);
        Transform& t = at("Capsule");
        Vec3 p = t.position();
        EXPECT_FLOAT_EQ(p.y, 10);
        EXPECT_LE(std::fabs(p.x), 1);
        EXPECT_LE(std::fabs(p.z), 1);
        EXPECT_LT(distance(t.rotation().rotate({0, 1, 0}), {0, 0, 1}), 1e-5f);
        EXPECT_LT(distance(t.rotation().rotate({0, 0, 1}), {0, -1, 0}), 1e-5f);
        EXPECT_FALSE(capsuleBody().isKinematic);
        EXPECT_EQ(t.parent(), nullptr);
    }
}

TEST_F(ArenaTest, TheCapsuleComesToRestOnTheWaterAndStaysInsideTheDome) {
    game->wait(3);
    float restingHeight = at("Capsule").position().y;
    EXPECT_GT(restingHeight, 0.3f);
    EXPECT_LT(restingHeight, 0.7f);
    // However hard it is thrown, the shell holds it.
    for (Vec3 throwAt : {Vec3{300, 0, 0}, {0, 0, -300}, {-200, 40, 200}}) {
        // Without the shell and without drag, 300 units a second for 2 seconds would carry the
        // capsule 600 units out, far past the limit of 38.
        capsuleBody().velocity = throwAt;
        game->wait(2);
        Vec3 p = at("Capsule").position();
        EXPECT_LT(std::hypot(p.x, p.z), 38.f);
        EXPECT_GT(p.y, 0.3f);
    }
}

TEST_F(ArenaTest, NoDomeIsBuiltBelowOneRing) {
    auto& builder = *need("SceneBuilder").get<ZelCreateScene>();
    GameObject& zero = need("SphereZero");
    // The count stays at the one dome built by the scene start: neither zero nor a negative ring
    // count adds another.
    for (int rings : {0, -2}) {
        builder.CountOfCirle = rings;
        builder.myKupol(&zero);
        EXPECT_EQ(countNamed("kupol_SphereZero"), 1);
    }
    builder.CountOfCirle = 3;
    builder.locationOfCenterOfArena = {5, 0, 7};
    builder.myKupol(&zero);
    // A further call adds a second dome of the same name beside the first instead of replacing it.
    // Its place comes from locationOfCenterOfArena, not from the object passed in, and partOfArena
    // then refers to the new dome.
    EXPECT_EQ(countNamed("kupol_SphereZero"), 2);
    EXPECT_LT(distance(builder.partOfArena->transform().position(), {5, 0, 7}), 1e-4f);
}

}  // namespace
}  // namespace pd::testing
