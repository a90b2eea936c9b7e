/*
 * Builds the scene from asset files and drives it frame by frame. Each object in the scene files
 * goes through buildObject, whose component makers come from one table of stock and app-given
 * types; each component added is entered in the lists and the physics that the frame passes walk.
 * Presses and actions wait in queues until the frame delivers them, and destroyed objects leave
 * the lists near its end. load() has to come before the first frame, since it fills the resources,
 * the words and the scene.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "platform/core/web_link.h"

namespace pd {

namespace fs = std::filesystem;

namespace {
// A stall (a tab brought back, a breakpoint) counts as this much, so the game never runs
// hundreds of physics steps at once.
constexpr double kMaxFrame = 0.25;
// Sums of frame times fall slightly short in floating point; without this slack a step that is due
// could slip to the next frame.
constexpr double kStepEpsilon = 1e-9;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      scene_(*this),
      scheduler_([this] { return gameTime_; }),
      prefs_(config_.prefs ? config_.prefs : std::make_shared<MemoryPrefsBackend>()),
      random_(config_.seed),
      audio_(config_.audio ? config_.audio : std::make_shared<NullAudio>()),
      ads_(config_.ads ? config_.ads : std::make_shared<NullAdService>()),
      width_(config_.width),
      height_(config_.height),
      safeInsets_(config_.safeInsets) {
    registerStockComponents();
    // Entered after the stock makers, so a behaviour of the same name replaces the stock one.
    for (auto& [name, maker] : config_.behaviours) components_[name] = maker;
}

Engine::~Engine() {
    // Done in the destructor's body, while the physics and the scheduler that release() uses still
    // exist.
    scene_.clear([this](GameObject& o) { release(o); });
}

// Takes one object out of the scheduler and the physics. The engine's own lists are not touched
// here; flushDestroys prunes them.
void Engine::release(GameObject& o) {
    for (auto& c : o.components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            b->onDestroy();
            // After the hook, so that routines started in onDestroy are dropped as well.
            scheduler_.dropOwner(b);
        }
        if (auto* col = dynamic_cast<Collider*>(c.get())) physics_.remove(*col);
        if (auto* rb = dynamic_cast<RigidBody*>(c.get())) physics_.remove(*rb);
    }
}

// The order matters: the words come before the captions and labels they translate, and the
// resources before the scene objects that look up materials, meshes and animators in them.
void Engine::load() {
    for (const std::string& file : config_.requiredFiles)
        if (!fs::is_regular_file(config_.assetsDir + "/" + file))
            throw AssetError(config_.assetsDir + "/" + file, 0, "(file)", "is missing; the game cannot start without it");
    if (!config_.language.empty()) strings_.load(config_.assetsDir, config_.language);
    resources_.loadDirectory(config_.assetsDir + "/resources");
    loadLinks();
    resources_.translateCaptions(strings_);
    ads_->speak(strings_);
    if (config_.loadScene) {
        std::vector<fs::path> files;
        for (auto& e : fs::directory_iterator(config_.assetsDir + "/scene"))
            if (e.path().extension() == ".json") files.push_back(e.path());
        // A directory is listed in no set order. Sorting fixes which file comes first, which a
        // "parent" in a later file relies on, and keeps the order of the hooks the same on every
        // machine.
        std::sort(files.begin(), files.end());
        for (auto& f : files) {
            auto doc = AssetDocument::load(f.string());
            AssetNode root = AssetNode::root(doc);
            for (auto& node : root.at("objects").items()) buildObject(node, parentOf(node));
        }
    }
    // Only now can the scene hold a canvas to place.
    placeCanvas();
}

void Engine::loadLinks() {
    std::string path = config_.assetsDir + "/links.json";
    // The file is optional; without it every link reads as empty.
    if (!fs::exists(path)) return;
    AssetNode root = AssetNode::root(AssetDocument::load(path));
    for (auto& [name, node] : root.members()) {
        std::string url = root.str(name);
        // An empty link is allowed and stands for none, while a malformed one stops the load at
        // its own name.
        if (!url.empty() && !isWebLink(url)) root.fail(name, "a link is either empty or an http:// or https:// one");
        links_[name] = url;
    }
}

std::string Engine::link(const std::string& name) const {
    auto it = links_.find(name);
    return it == links_.end() ? std::string() : it->second;
}

// True means that the link is one the game may open, even when the app gave no opener and nothing
// happens.
bool Engine::openLink(const std::string& url) {
    if (!isWebLink(url)) return false;
    if (config_.openLink) config_.openLink(url);
    return true;
}

GameObject* Engine::parentOf(const AssetNode& node) {
    // Scene files may hang objects under an object another file made ("parent": "onGameOver").
    if (!node.has("parent")) return nullptr;
    std::string name = node.str("parent");
    if (GameObject* o = scene_.findAny(name)) return o;
    node.fail("parent", "no object named " + name + " in the files loaded before this one");
}

// In the order engine.h gives.
void Engine::frame(double realSeconds) {
    // A negative length counts as 0 and one of 3 s as 0.25. The clamped value is also what gets
    // recorded, so a replay sees the same lengths.
    const double real = std::clamp(realSeconds, 0.0, kMaxFrame);
    const double scaled = real * timeScale_;
    // The first frame, of no length, is the app's start, which every playback runs by itself.
    if (recording_ && !pressing_ && frames_ > 0) recording_->addFrames(1, real);
    ++frames_;
    realTime_ += real;
    gameTime_ += scaled;
    // Ads run on real time and go on loading while the game's clock is stopped.
    ads_->update(real);
    runPhysicsSteps(scaled);
    runStarts();
    deliverActions();
    deliverPresses();
    runUpdates();
    scheduler_.resumeDue();
    animate(scaled);
    // Objects destroyed in the passes above stay in memory until here, so those passes can walk
    // their lists of plain pointers.
    flushDestroys();
    runFrameEnds();
}

// Recorded as a press only. The frame it causes is kept out of the recording, because replaying
// the press makes that frame again.
void Engine::press(float x, float y) {
    if (recording_) recording_->addPress(x, y);
    queuePress(x, y);
    frameOfNoLength();
}

void Engine::act(InputAction action) {
    if (recording_) recording_->addAction(action);
    queueAction(action);
    frameOfNoLength();
}

// Runs the whole frame with both clocks standing still, so that input takes effect at once;
// `pressing_` tells frame() not to record it.
void Engine::frameOfNoLength() {
    pressing_ = true;
    frame(0);
    pressing_ = false;
}

// Call it before the events that are to be kept. The store, screen size, web flag and version are
// taken from the engine as they are now and overwrite those of `header`.
void Engine::startRecording(Replay header) {
    recording_ = std::make_unique<Replay>(std::move(header));
    recording_->startStore = prefs_.table();
    recording_->width = width_;
    recording_->height = height_;
    recording_->web = config_.webBuild;
    recording_->version = config_.version;
}

template <class F>
void Engine::forEachLiveBehaviour(F f) {
    // Behaviours made during this pass wait for the next one (after their start hook).
    size_t n = behaviours_.size();
    // Goes by index because a hook may add behaviours, which can move the vector's storage and
    // would break iterators.
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && b->activeAndEnabled()) f(*b);
    }
}

void Engine::runStarts() {
    // In the order the behaviours came; those on inactive objects wait for their activation.
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        // The size is read again on each turn, so behaviours added by a start() are started in
        // this same pass.
        Behaviour* b = unstarted_[i];
        if (!b->activeAndEnabled()) continue;
        b->started_ = true;
        b->start();
    }
    // Those still inactive stay in the list and are tried again at each later pass.
    std::erase_if(unstarted_, [](const Behaviour* b) { return b->started_; });
}

// A hook that stops the clock stops the steps still owed.
void Engine::runPhysicsSteps(double gameSeconds) {
    // Physics runs in fixed steps whatever the frame rate. With steps of 0.02 s, a frame of 0.05
    // runs two and carries 0.01 over to the next frame.
    accumulator_ += gameSeconds;
    while (timeScale_ > 0 && accumulator_ + kStepEpsilon >= config_.fixedDeltaTime) {
        accumulator_ -= config_.fixedDeltaTime;
        // Before each step, so objects made during the step before have started by the time they
        // are stepped.
        runStarts();
        physicsStep();
    }
}

void Engine::runFixedUpdates() {
    // As forEachLiveBehaviour, skipping the resting: a change of the scene in this pass wakes
    // them for the rest of it.
    bool lostHook = false;
    size_t n = steppers_.size();
    for (size_t i = 0; i < n; ++i) {
        // A behaviour rests for as long as the scene's version equals the one it noted. The
        // version is read anew for each entry, so a change made by an earlier hook counts for the
        // entries after it.
        if (steppers_[i].restingAt == scene_.structureVersion()) continue;
        Behaviour* b = steppers_[i].behaviour;
        if (!b->started_ || !b->activeAndEnabled()) continue;
        b->fixedUpdate();
        // Indexed again rather than held by reference, since the hook may have grown `steppers_`.
        steppers_[i].restingAt = b->restingAt_;
        // Read after the call, which may have cleared the flag. Erasing waits until the loop is
        // over, as it would shift the entries still to come.
        lostHook |= !b->hasFixedUpdate_;
    }
    if (lostHook) std::erase_if(steppers_, [](const Stepper& s) { return !s.behaviour->hasFixedUpdate_; });
}

// One step: the fixed hooks first, so that the forces and speeds they set count in this step, then
// the physics, then the trigger events it found.
void Engine::physicsStep() {
    runFixedUpdates();
    auto pairs = physics_.step(static_cast<float>(config_.fixedDeltaTime));
    for (const TriggerPair& p : pairs) {
        auto deliver = [](Collider& self, Collider& other) {
            // Checked separately for each side, because the first side's handler may have
            // deactivated the second.
            if (!self.gameObject().activeInHierarchy()) return;
            for (Behaviour* b : self.gameObject().getAll<Behaviour>())
                if (b->enabled()) b->onTriggerEnter(other);
        };
        deliver(*p.a, *p.b);
        deliver(*p.b, *p.a);
    }
    ++steps_;
}

// `fromKeys` marks a tap made by keys or a pad, which deliverPresses treats differently under ads.
void Engine::queuePress(float x, float y, bool fromKeys) { presses_.push_back({x, y, fromKeys}); }

void Engine::deliverActions() {
    // Taken out of the queue first, so an action queued by a handler waits for the next frame
    // instead of growing the list being walked.
    auto actions = std::move(actions_);
    actions_.clear();
    for (InputAction a : actions) forEachLiveBehaviour([a](Behaviour& b) { b.onAction(a); });
}

void Engine::deliverPresses() {
    // Emptied before delivery for the same reason as the actions: a press queued by a handler is
    // delivered in the next frame.
    auto presses = std::move(presses_);
    presses_.clear();
    // A finger's press is offered to the ads, which may take it on a banner too. A press from the
    // keys is never offered: it is dropped under an interstitial and otherwise goes on to the
    // game, so it cannot click an ad.
    for (const auto& [x, y, fromKeys] : presses) {
        // While an interstitial covers the screen nothing reaches the game.
        if (fromKeys ? ads_->coversScreen() : ads_->press(x, y, float(width_), float(height_))) continue;
        if (!mainCameraComponent()) continue;
        const std::vector<RayHit> hits = physics_.raycastAll(screenRay(x, y));
        // Handlers hear what the ray met first, even when that takes no presses.
        const PressEvent e{x, y, hits.empty() ? std::nullopt : std::optional<RayHit>(hits.front())};
        for (const RayHit& hit : hits) {
            // The nearest object with a press handler (on it or a parent) takes the press;
            // objects without one let it through to what lies behind.
            GameObject* o = hit.object;
            // The climb stops at the first object with a handler, so a child's handler keeps the
            // press from its parent's.
            std::vector<Behaviour*> handlers;
            for (; o && handlers.empty(); o = o->parent())
                for (Behaviour* b : o->getAll<Behaviour>())
                    if (b->handlesPress()) handlers.push_back(b);
            if (handlers.empty()) continue;
            // Handlers were chosen without asking whether they are enabled: a disabled one hears
            // nothing, yet its object still takes the press and shields what lies behind it.
            for (Behaviour* b : handlers)
                if (b->activeAndEnabled()) b->onPointerDown(e);
            break;
        }
    }
}

void Engine::runFrameEnds() {
    // A function that asks for another frame end while it runs gets it in the next frame, not in
    // this loop.
    auto ends = std::move(frameEnds_);
    frameEnds_.clear();
    for (auto& fn : ends) fn();
}

// Works as runFixedUpdates does, without the resting: behaviours added meanwhile wait, and those
// whose flag shows no update hook leave the list after the pass.
void Engine::runUpdates() {
    bool lostHook = false;
    size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updaters_[i];
        if (!b->started_ || !b->activeAndEnabled()) continue;
        b->update();
        lostHook |= !b->hasUpdate_;
    }
    if (lostHook) std::erase_if(updaters_, [](const Behaviour* b) { return !b->hasUpdate_; });
}

// `dt` is game time, so animations slow down and stop with the time scale.
void Engine::animate(double dt) {
    size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i)
        if (animators_[i]->gameObject().activeInHierarchy()) animators_[i]->advance(dt);
}

void Engine::flushDestroys() {
    if (!scene_.hasPendingDestroys()) return;
    // Addresses noted while the objects still exist. Afterwards the lists are pruned by comparing
    // pointers alone, because what they point to may already be freed.
    std::unordered_set<const Component*> gone;
    scene_.flushDestroys([&](GameObject& o) {
        for (auto& c : o.components()) gone.insert(c.get());
        release(o);
    });
    std::erase_if(behaviours_, [&](Behaviour* b) { return gone.count(b) != 0; });
    std::erase_if(steppers_, [&](const Stepper& s) { return gone.count(s.behaviour) != 0; });
    std::erase_if(updaters_, [&](Behaviour* b) { return gone.count(b) != 0; });
    std::erase_if(unstarted_, [&](Behaviour* b) { return gone.count(b) != 0; });
    std::erase_if(animators_, [&](Animator* a) { return gone.count(a) != 0; });
}

// Enters a component in every list its type belongs to. Each behaviour joins the steppers and
// updaters at first, and the first passes sort out those without the hook. The order of arrival is
// the order in which hooks run.
void Engine::onComponentAdded(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        behaviours_.push_back(b);
        steppers_.push_back({b, 0});
        updaters_.push_back(b);
        unstarted_.push_back(b);
    }
    if (auto* a = dynamic_cast<Animator*>(&c)) animators_.push_back(a);
    if (auto* col = dynamic_cast<Collider*>(&c)) physics_.add(*col);
    if (auto* rb = dynamic_cast<RigidBody*>(&c)) physics_.add(*rb);
}

void Engine::onDeactivated(GameObject&) {
    // Routines stop with their object; nothing can start on an inactive one.
    scheduler_.dropWhere([](const Behaviour* b) { return !b->gameObject().activeInHierarchy(); });
}

void Engine::setScreenSize(int w, int h) {
    // Only a real change is recorded, so setting the same size again adds no event.
    if (recording_ && (w != width_ || h != height_)) {
        ReplayEvent& e = recording_->events.emplace_back();
        e.kind = ReplayEvent::Kind::Screen;
        e.width = w;
        e.height = h;
    }
    width_ = w;
    height_ = h;
    placeCanvas();
}

void Engine::placeCanvas() {
    // The canvas sits at the middle of the screen in pixels: 390 by 844 puts it at (195, 422).
    if (GameObject* canvas = scene_.find("Canvas"))
        canvas->transform().setPosition({width_ * 0.5f, height_ * 0.5f, 0});
}

GameObject* Engine::mainCamera() const {
    // The tag alone is not enough; a tagged object without a Camera is passed over.
    for (GameObject* o : scene_.findWithTag(tags::kMainCamera))
        if (o->get<Camera>()) return o;
    return nullptr;
}

Camera* Engine::mainCameraComponent() const {
    GameObject* o = mainCamera();
    return o ? o->get<Camera>() : nullptr;
}

Ray Engine::screenRay(float x, float y) const {
    Camera* cam = mainCameraComponent();
    // Without a camera the ray runs from the origin along z. deliverPresses tests for the camera
    // beforehand and never uses this one.
    if (!cam) return {{0, 0, 0}, {0, 0, 1}};
    return cam->screenPointToRay(x, y, float(width_), float(height_));
}

// Tells what a press there would meet first without delivering it; the ads are not asked.
PressEvent Engine::pressAt(float x, float y) const {
    return {x, y, physics_.raycast(screenRay(x, y))};
}

// Aims at the collider's centre, which may lie away from the object's own position, since that is
// what a press has to hit. Gives nothing without a collider or a main camera.
std::optional<Vec3> Engine::screenPointOf(const GameObject& o) const {
    const Collider* c = o.get<Collider>();
    Camera* cam = mainCameraComponent();
    if (!c || !cam) return std::nullopt;
    Vec3 centre = o.transform().localToWorld().transformPoint(c->center);
    return cam->worldToScreenPoint(centre, float(width_), float(height_));
}

// The given place and rotation replace those of the template's root, while its scale stays.
GameObject* Engine::instantiate(const Template& t, Vec3 position, Quat rotation) {
    GameObject& o = buildObject(*t.root, nullptr);
    o.transform().setPosition(position);
    o.transform().setRotation(rotation);
    return &o;
}

GameObject* Engine::instantiate(const std::string& templatePath, Vec3 position, Quat rotation) {
    const Template* t = resources_.templ(templatePath);
    // An unknown path gives null, which the caller has to check.
    return t ? instantiate(*t, position, rotation) : nullptr;
}

// Builds an object with its whole subtree, parents before children. Errors in the assets are
// reported through the node, which knows where it stands in the file.
GameObject& Engine::buildObject(const AssetNode& node, GameObject* parent) {
    GameObject& o = scene_.create(node.str("name"), parent);
    o.setTag(node.str("tag", tags::kUntagged));
    std::string layer = node.str("layer", "Default");
    bool ok = false;
    o.setLayer(layerFromName(layer, &ok));
    if (!ok) node.fail("layer", "unknown layer '" + layer + "'");
    Transform& t = o.transform();
    t.setLocalPosition(node.vec3("position", {}));
    t.setLocalRotation(Quat::euler(node.vec3("rotation", {})));
    t.setLocalScale(node.vec3("scale", {1, 1, 1}));
    if (node.has("components"))
        for (auto& c : node.at("components").items()) addComponent(o, c);
    if (node.has("children"))
        for (auto& c : node.at("children").items()) buildObject(c, &o);
    // Last, so that the components and children are already in place when the object is switched
    // off.
    if (!node.flag("active", true)) o.setActive(false);
    return o;
}

// A type in neither the stock table nor the app's behaviours is an error in the assets, not
// something to skip.
void Engine::addComponent(GameObject& o, const AssetNode& node) {
    std::string type = node.str("type");
    auto it = components_.find(type);
    if (it == components_.end()) node.fail("type", "unknown component type '" + type + "'");
    it->second(o, node, *this);
}

namespace {

template <class C>
C& added(GameObject& o, const AssetNode& n) {
    C& c = o.addComponent<C>();
    c.setEnabled(n.flag("enabled", true));
    return c;
}

// Bounciness and friction pass their present value as the fallback, so a field left out of the
// asset keeps the component's own default. The stock makers below use the same pattern.
template <class C>
void colliderCommon(C& c, const AssetNode& n) {
    c.isTrigger = n.flag("isTrigger", false);
    c.center = n.vec3("center", {});
    c.bounciness = n.num("bounciness", c.bounciness);
    c.friction = n.num("friction", c.friction);
}

}  // namespace

// Fills the table from type name to maker; each maker adds its component to the object and then
// reads its fields from the node.
void Engine::registerStockComponents() {
    components_["Renderer"] = [](GameObject& o, const AssetNode& n, Engine& e) {
        auto& r = added<Renderer>(o, n);
        if (n.has("mesh")) r.mesh = e.resources().meshFrom(n.at("mesh"));
        if (n.has("material")) {
            r.material = e.resources().material(n.str("material"));
            // A renderer may name no material, but a name that is not found stops the load.
            if (!r.material) n.fail("material", "no material named " + n.str("material"));
        }
    };
    components_["TextLabel"] = [](GameObject& o, const AssetNode& n, Engine& e) {
        auto& t = added<TextLabel>(o, n);
        // Translated once, when the label is built, so the words must be loaded by then.
        t.text = e.strings()(n.str("text", ""));
        t.color = n.color("color", t.color);
        t.size = n.num("size", t.size);
        t.align = n.integer("align", 0);
        t.fadeAfter = n.num("fadeAfter", t.fadeAfter);
    };
    components_["Light"] = [](GameObject& o, const AssetNode& n, Engine&) {
        auto& l = added<Light>(o, n);
        std::string type = n.str("light", "point");
        // Checked before the choice below, which would otherwise turn a misspelt type into a point
        // light.
        if (type != "point" && type != "directional") n.fail("light", "expected point or directional");
        l.type = type == "directional" ? Light::Type::Directional : Light::Type::Point;
        l.color = n.color("color", l.color);
        l.intensity = n.num("intensity", l.intensity);
        l.range = n.num("range", l.range);
    };
    components_["SoundSource"] = [](GameObject& o, const AssetNode& n, Engine&) {
        auto& s = added<SoundSource>(o, n);
        s.clip = n.str("clip", "");
        s.volume = n.num("volume", 1);
    };
    components_["Animator"] = [](GameObject& o, const AssetNode& n, Engine& e) {
        auto& a = added<Animator>(o, n);
        if (n.has("controller")) {
            a.controller = e.resources().controller(n.str("controller"));
            // As with materials, leaving the controller out is allowed and naming an unknown one
            // is not.
            if (!a.controller) n.fail("controller", "no animator named " + n.str("controller"));
        }
    };
    components_["Camera"] = [](GameObject& o, const AssetNode& n, Engine&) {
        auto& c = added<Camera>(o, n);
        c.fieldOfView = n.num("fieldOfView", c.fieldOfView);
        c.nearPlane = n.num("near", c.nearPlane);
        c.farPlane = n.num("far", c.farPlane);
        c.background = n.color("background", c.background);
    };
    components_["RigidBody"] = [](GameObject& o, const AssetNode& n, Engine&) {
        auto& rb = added<RigidBody>(o, n);
        rb.mass = n.num("mass", rb.mass);
        rb.drag = n.num("drag", rb.drag);
        rb.maxSpeed = n.num("maxSpeed", rb.maxSpeed);
        rb.angularDrag = n.num("angularDrag", rb.angularDrag);
        rb.useGravity = n.flag("useGravity", rb.useGravity);
        rb.isKinematic = n.flag("isKinematic", rb.isKinematic);
        rb.freezeRotation = n.flag("freezeRotation", rb.freezeRotation);
    };
    components_["SphereCollider"] = [](GameObject& o, const AssetNode& n, Engine&) {
        auto& c = added<SphereCollider>(o, n);
        colliderCommon(c, n);
        c.radius = n.num("radius", c.radius);
    };
    components_["BoxCollider"] = [](GameObject& o, const AssetNode& n, Engine&) {
        auto& c = added<BoxCollider>(o, n);
        colliderCommon(c, n);
        c.size = n.vec3("size", c.size);
    };
    components_["CapsuleCollider"] = [](GameObject& o, const AssetNode& n, Engine&) {
        auto& c = added<CapsuleCollider>(o, n);
        colliderCommon(c, n);
        c.radius = n.num("radius", c.radius);
        c.height = n.num("height", c.height);
        c.direction = n.integer("direction", c.direction);
    };
    components_["MeshCollider"] = [](GameObject& o, const AssetNode& n, Engine& e) {
        auto& c = added<MeshCollider>(o, n);
        colliderCommon(c, n);
        // Read without asking has() first, unlike the Renderer's: this collider cannot do without
        // a mesh.
        c.mesh = e.resources().meshFrom(n.at("mesh"));
    };
}

}  // namespace pd
