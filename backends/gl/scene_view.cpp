#include "gl/scene_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

#include "platform/engine/engine.h"

namespace pd::render {

namespace {

// A caption fills at most this share of its face.
constexpr float kCaptionHeight = 0.42f, kCaptionWidth = 0.86f;

Mat4 scaling(Vec3 s) { return Mat4::trs({}, Quat::identity(), s); }

Vec3 rgb(Color c, float k = 1) { return {c.r * k, c.g * k, c.b * k}; }

// Up to 1 an intensity scales the light; beyond, it grows slowly, so a scene's "very bright"
// (the fly's headlights at 200) reads as a strong light rather than a white-out.
float perceived(float intensity) { return intensity <= 1 ? intensity : 1 + std::log(intensity); }

// The six planes that bound a view, each as a unit normal pointing inward and an offset.
using Plane = std::array<float, 4>;
std::array<Plane, 6> viewPlanes(const Mat4& viewProj) {
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        float side = i % 2 ? -1.0f : 1.0f;
        Plane& p = planes[i];
        // A point is in view when -w <= x, y, z <= w in clip space, so each plane is the matrix's
        // last row plus or minus one of the others: i = 0 gives w + x >= 0, i = 1 gives w - x >=
        // 0, and so on for y and z.
        for (int c = 0; c < 4; ++c) p[c] = viewProj.at(3, c) + side * viewProj.at(i / 2, c);
        float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        // The offset is divided too, which makes the plane's value a distance in world units that
        // can be compared with a radius.
        for (float& f : p) f /= length;
    }
    return planes;
}

class Gatherer {
public:
    Gatherer(SceneView& view, Font& font) : v_(view), font_(font), planes_(viewPlanes(view.viewProj)) {}

    // The three kinds are final: their exact types are compared, far cheaper than a cast that
    // fails, for every component of a wave's hundreds of bubbles.
    void object(GameObject& o) {
        for (auto& owned : o.components()) {
            Component& c = *owned;
            const std::type_info& type = typeid(c);
            bool drawn = type == typeid(Renderer);
            if (drawn) footprint(o, static_cast<Renderer&>(c));
            if (!c.enabled()) continue;
            if (drawn) renderer(o, static_cast<Renderer&>(c));
            else if (type == typeid(TextLabel)) label(o, static_cast<TextLabel&>(c));
            else if (type == typeid(Light)) light(o, static_cast<Light&>(c));
        }
    }

private:
    float depthOf(Vec3 p) const { return dot(p - v_.cameraPos, v_.forward); }

    // Whether the sphere round the mesh's box, placed by `model`, reaches into the view.
    bool inView(const Mat4& model, const Mesh& mesh) const {
        if (mesh.boundsMin == mesh.boundsMax) return true;  // no box known
        Vec3 centre = model.transformPoint((mesh.boundsMin + mesh.boundsMax) * 0.5f);
        // Half the box's diagonal times the largest scale encloses the box however it is turned: a
        // unit cube scaled by 2 gets 0.866 * 2 = 1.73. The test may keep a mesh that is just
        // outside.
        float radius = (mesh.boundsMax - mesh.boundsMin).length() * 0.5f * largestScale(model);
        for (const Plane& p : planes_)
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
        return true;
    }

    // Seen from its +z side a flat thing would read mirrored: turn it round its y axis.
    bool seenFromBehind(const Mat4& model) const {
        Vec3 pos{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        return dot(v_.cameraPos - pos, model.transformVector({0, 0, 1})) > 0;
    }

    void renderer(GameObject& o, const Renderer& r) {
        if (!r.mesh || !r.material || r.mesh->indices.empty()) return;
        const Mat4& model = o.transform().localToWorld();
        ShaderKind kind = shaderKindOf(r.material->shader);
        bool transparent = alwaysTransparent(kind) || r.material->transparent || r.material->color.a < 0.999f;
        // Batches keep the order their renderers come in, whether or not the first is seen.
        auto key = std::make_pair(r.mesh, r.material);
        auto [it, added] = batchOf_.try_emplace(key, v_.batches.size());
        if (added) v_.batches.push_back({r.mesh, r.material, kind, transparent, -INFINITY, {}});
        // Drawn, a thing out of view would still cost its vertices.
        if (!inView(model, *r.mesh)) return;
        float depth = depthOf(o.transform().position());
        Batch& b = v_.batches[it->second];
        b.instances.push_back({model, depth});
        b.depth = std::max(b.depth, depth);
        if (!r.material->caption.empty() && r.material->captionColor.a > 0) caption(model, *r.mesh, *r.material, depth);
    }

    // The world box of a renderer's mesh.
    static std::pair<Vec3, Vec3> worldBounds(const GameObject& o, const Mesh& mesh) {
        const Mat4& model = o.transform().localToWorld();
        Vec3 lo{INFINITY, INFINITY, INFINITY}, hi = lo * -1;
        // The bits of i pick the corner: 5 is binary 101 and takes the largest x, the smallest y
        // and the largest z. All eight are needed since the model may turn the box.
        for (int i = 0; i < 8; ++i) {
            Vec3 p = model.transformPoint({i & 1 ? mesh.boundsMax.x : mesh.boundsMin.x,
                                           i & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                                           i & 4 ? mesh.boundsMax.z : mesh.boundsMin.z});
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        return {lo, hi};
    }

    // A shell hidden as a collision shape (the dome) still marks where it stands: a thin ring
    // round the foot of its mesh. Shown things that burst are noted for the pop's flash.
    void footprint(GameObject& o, const Renderer& r) {
        if (!r.mesh || !r.material) return;
        Color edge = r.edgeShown ? r.material->edge : Color{0, 0, 0, 0};
        const Color& burst = r.material->burst;
        if (edge.a <= 0 && (burst.a <= 0 || !r.visible())) return;
        auto [lo, hi] = worldBounds(o, *r.mesh);
        Vec3 centre{(lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f};
        float radius = std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f;
        if (edge.a > 0) {
            constexpr float kWidth = 0.45f, kAboveWater = 0.3f;
            // The ring is centred on the mesh's foot: with a radius of 8.55 the halo reaches 9,
            // and a ring of 0.9 / 9 = 0.1 of that covers 8.1 to 9.
            Halo h{centre, rgb(edge, edge.a), radius + kWidth, depthOf(centre), 0, 2 * kWidth / (radius + kWidth)};
            h.position.y += kAboveWater;
            v_.halos.push_back(h);
        }
        if (burst.a > 0 && r.visible())
            v_.burstables.push_back({o.id(), {centre.x, (lo.y + hi.y) * 0.5f, centre.z}, rgb(burst, burst.a), radius});
    }

    void caption(const Mat4& model, const Mesh& mesh, const Material& m, float depth) {
        Vec3 lo = mesh.boundsMin, hi = mesh.boundsMax;
        float w = hi.x - lo.x, h = hi.y - lo.y;
        float cap = captionCapHeight(font_, mesh, m.caption);
        if (cap <= 0) return;
        bool behind = seenFromBehind(model);
        // Just in front of the face, on the side the camera sees.
        float lift = 0.004f * std::max(w, h);
        Vec3 at{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, behind ? hi.z + lift : lo.z - lift};
        // The negative x scale mirrors the text back, so that it reads the right way from behind.
        Mat4 place = model * Mat4::trs(at, Quat::identity(), {behind ? -cap : cap, cap, cap});
        v_.texts.push_back({&m.caption, place, m.captionColor, 0, 0, depth - lift});
    }

    void label(GameObject& o, const TextLabel& t) {
        if (t.text.empty() || t.color.a <= 0 || t.size <= 0) return;
        // A label's text is drawn by its object's renderer when it has one: hiding that hides it.
        if (const auto* r = o.get<Renderer>(); r && !r->visible()) return;
        const Mat4& model = o.transform().localToWorld();
        float sx = seenFromBehind(model) ? -t.size : t.size;
        v_.texts.push_back({&t.text, model * scaling({sx, t.size, t.size}), t.color, t.align, 1,
                            depthOf(o.transform().position()), &o, t.fadeAfter});
    }

    void light(GameObject& o, const Light& l) {
        if (l.intensity <= 0) return;
        if (l.type == Light::Type::Directional) {
            // Only the first directional light met becomes the sun; later ones are ignored.
            if (sunTaken_) return;
            sunTaken_ = true;
            v_.sunDirection = o.transform().rotation().rotate({0, 0, 1}).normalized();
            v_.sunColor = rgb(l.color, perceived(l.intensity));
        } else {
            Vec3 at = o.transform().position();
            float strength = perceived(l.intensity);
            // A lamp past the limit lights nothing, but its halo below is still added.
            if (v_.points.size() < kMaxPointLights) v_.points.push_back({at, rgb(l.color, strength), l.range});
            // An intensity of 1 glows at 0.55; one of 200 has a strength of 1 + ln 200 = 6.3 and
            // is capped at 1.
            float glow = std::min(1.0f, 0.45f + 0.1f * strength);
            float radius = std::clamp(0.25f * l.range, 0.8f, 3.0f);
            v_.halos.push_back({at, rgb(l.color, glow), radius, depthOf(at), radius, 0});
        }
    }

    SceneView& v_;
    Font& font_;
    std::map<std::pair<const Mesh*, const Material*>, size_t> batchOf_;
    std::array<Plane, 6> planes_;
    bool sunTaken_ = false;
};

}  // namespace

float largestScale(const Mat4& model) {
    const auto& m = model.m;
    // Each triple is the image of one axis, so its length is the scale along that axis; squares
    // are compared and the root is taken once.
    return std::sqrt(std::max({m[0] * m[0] + m[1] * m[1] + m[2] * m[2], m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
                               m[8] * m[8] + m[9] * m[9] + m[10] * m[10]}));
}

float captionCapHeight(Font& font, const Mesh& face, const std::string& caption) {
    float w = face.boundsMax.x - face.boundsMin.x, h = face.boundsMax.y - face.boundsMin.y;
    if (w <= 0 || h <= 0) return 0;
    float textWidth = font.width(caption);
    float rows = float(std::count(caption.begin(), caption.end(), '\n') + 1);
    // Takes the tighter of two limits: a face 4 wide and 1 high with two rows, 10 wide at cap
    // height 1, allows 0.42 / 2 = 0.21 by height and 3.44 / 10 = 0.344 by width, giving 0.21. Text
    // without width leaves the height to decide.
    return std::min(kCaptionHeight * h / rows, textWidth > 0 ? kCaptionWidth * w / textWidth : h);
}

Mat4 viewProjection(const GameObject& camera, float verticalFovDeg, float aspect, float nearPlane, float farPlane) {
    const Transform& t = camera.transform();
    // The inverse of the camera's placement: move the camera to the origin, then undo its turn.
    // Its scale is left out.
    Mat4 view = Mat4::trs({}, t.rotation().inverse(), {1, 1, 1}) * Mat4::trs(-t.position(), Quat::identity(), {1, 1, 1});
    float f = 1.0f / std::tan(verticalFovDeg * 0.5f * kDegToRad);
    Mat4 proj;
    proj.m.fill(0);
    proj.at(0, 0) = f / aspect;
    proj.at(1, 1) = f;
    // Depth grows along +z: near maps to -1, far to +1, and w is the distance along the view.
    proj.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    // With near 1 and far 3 the two terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3
    // / 3 = 1.
    proj.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    proj.at(3, 2) = 1;
    return proj * view;
}

namespace {

bool isUnder(const GameObject* o, const GameObject* root) {
    // The walk starts at the object itself, so the root counts as under itself.
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

SceneView gatherScene(Engine& engine, int width, int height, Font& font, const GameObject* only) {
    SceneView v;
    Camera* cam = engine.mainCameraComponent();
    if (!cam || width <= 0 || height <= 0) return v;
    float aspect = float(width) / float(height);
    const GameObject& camObject = cam->gameObject();
    v.hasCamera = true;
    v.viewProj = viewProjection(camObject, cam->verticalFov(aspect), aspect, cam->nearPlane, cam->farPlane);
    v.cameraPos = camObject.transform().position();
    Quat turn = camObject.transform().rotation();
    v.forward = turn.rotate({0, 0, 1});
    v.right = turn.rotate({1, 0, 0});
    v.up = turn.rotate({0, 1, 0});
    v.background = cam->background;
    v.pixelsPerUnit = float(height) * 0.5f / std::tan(cam->verticalFov(aspect) * 0.5f * kDegToRad);
    Gatherer g(v, font);
    for (GameObject* o : engine.scene().all())
        if (!only || isUnder(o, only)) g.object(*o);
    std::erase_if(v.batches, [](const Batch& b) { return b.instances.empty(); });
    return v;
}

}  // namespace pd::render
