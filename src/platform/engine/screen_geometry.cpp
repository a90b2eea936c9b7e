/*
 * Projects the boxes of meshes, colliders and label text through the main camera and reduces them
 * to screen rectangles, or a mesh's vertices to a disc. Corners go from the object's space to the
 * world by its matrix, then to pixels by the camera, while Bounds gathers their extremes. Text is
 * measured from a fixed table of glyph widths. Nothing is kept between calls, so a result holds
 * only for the scene, camera and screen size of that moment.
 */
#include "platform/engine/screen_geometry.h"

#include <algorithm>
#include <cmath>

namespace pd {

namespace {

// DejaVu Sans advance widths of the printable ASCII characters, in font units; the font's
// capitals stand 1493 units tall and its lines 2384 apart.
constexpr float kCapHeight = 1493;
constexpr float kLineAdvance = 2384 / kCapHeight;
// Indexed by character code minus 32, so the order must stay that of ASCII from space to tilde.
constexpr short kAdvance[95] = {
    651,  823,  940,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};
constexpr float kOtherAdvance = 1303;

// Sums advances without kerning. A character outside printable ASCII counts once, at its lead
// byte, with the fallback width: "A" gives 1401 / 1493, about 0.94, and a two-byte letter 1303 /
// 1493, about 0.87.
float lineWidth(const std::string& line) {
    float w = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (c >= 0x80 && (c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
        w += c >= 32 && c < 127 ? kAdvance[c - 32] : kOtherAdvance;
    }
    return w / kCapHeight;
}

int lineCount(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')) + 1; }

struct Bounds {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool any = false, behind = false;
    void add(Engine& e, Vec3 world) {
        Camera* cam = e.mainCameraComponent();
        if (!cam) return;
        Vec3 p = cam->worldToScreenPoint(world, float(e.width()), float(e.height()));
        // One corner level with the camera or behind it voids the whole rectangle, since its
        // projection gives no usable edge.
        if (p.z <= 0) behind = true;
        x0 = std::fmin(x0, p.x), y0 = std::fmin(y0, p.y), x1 = std::fmax(x1, p.x), y1 = std::fmax(y1, p.y);
        any = true;
    }
    // All eight corners are needed: once turned or seen in perspective, any of them may be the
    // outermost.
    void addBox(Engine& e, const Mat4& m, Vec3 lo, Vec3 hi) {
        for (float x : {lo.x, hi.x})
            for (float y : {lo.y, hi.y})
                for (float z : {lo.z, hi.z}) add(e, m.transformPoint({x, y, z}));
    }
    std::optional<ScreenRect> rect() const {
        if (!any || behind) return std::nullopt;
        return ScreenRect{x0, y0, x1 - x0, y1 - y0};
    }
};

// Boxes the collider in its own space. A capsule gets a cube that holds it whichever axis it lies
// along: radius 0.5 and height 2 give a half side of 1. A mesh brings its own bounds, so it
// returns before the centre is applied.
void addCollider(Engine& e, const Mat4& m, const Collider& c, Bounds& b) {
    Vec3 half{};
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) half = box->size * 0.5f;
    else if (auto* s = dynamic_cast<const SphereCollider*>(&c)) half = {s->radius, s->radius, s->radius};
    else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) half = Vec3{1, 1, 1} * std::fmax(cap->radius, cap->height * 0.5f);
    else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c); mesh && mesh->mesh)
        return b.addBox(e, m, mesh->mesh->boundsMin, mesh->mesh->boundsMax);
    b.addBox(e, m, c.center - half, c.center + half);
}

void addText(Engine& e, const Mat4& m, const TextLabel& t, Bounds& b) {
    TextBlock k = textBlock(t);
    b.addBox(e, m, {k.x0, k.y0, 0}, {k.x1, k.y1, 0});
}

}  // namespace

// Measures from the disc's centre to the nearest point of the rectangle. Touching is no overlap:
// radius 5 at (0, 0) against a nearest corner at (3, 4) compares 25 < 25. The sides must not be
// negative, as std::clamp needs ordered limits.
bool ScreenDisc::overlaps(const ScreenRect& r) const {
    float nx = std::clamp(x, r.x, r.right()), ny = std::clamp(y, r.y, r.top());
    return (nx - x) * (nx - x) + (ny - y) * (ny - y) < radius * radius;
}

float textWidthInCaps(const std::string& text) {
    float w = 0;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        w = std::fmax(w, lineWidth(text.substr(start, nl - start)));
    return std::fmax(w, lineWidth(text.substr(start)));
}

TextBlock textBlock(const TextLabel& t) {
    float width = textWidthInCaps(t.text) * t.size;
    // Half a cap height, plus half a line advance for each further line, keeps the block centred:
    // two lines at size 1 reach about 0.5 + 0.8 = 1.3 up and down.
    float halfHeight = (0.5f + float(lineCount(t.text) - 1) * 0.5f * kLineAdvance) * t.size;
    float left = t.align < 0 ? 0 : t.align == 0 ? -width / 2 : -width;
    return {left, -halfHeight, left + width, halfHeight};
}

std::optional<ScreenRect> textScreenRect(Engine& engine, GameObject& o) {
    auto* t = o.get<TextLabel>();
    if (!t) return std::nullopt;
    Bounds b;
    addText(engine, o.transform().localToWorld(), *t, b);
    return b.rect();
}

std::optional<ScreenRect> screenRectOf(Engine& engine, GameObject& o) {
    const Mat4& m = o.transform().localToWorld();
    Bounds b;
    if (auto* r = o.get<Renderer>(); r && r->mesh) b.addBox(engine, m, r->mesh->boundsMin, r->mesh->boundsMax);
    if (auto* c = o.get<Collider>()) addCollider(engine, m, *c, b);
    if (auto* t = o.get<TextLabel>()) addText(engine, m, *t, b);
    return b.rect();
}

std::optional<ScreenDisc> screenDiscOf(Engine& engine, GameObject& o) {
    auto* r = o.get<Renderer>();
    Camera* cam = engine.mainCameraComponent();
    if (!r || !r->mesh || !cam) return std::nullopt;
    float w = float(engine.width()), h = float(engine.height());
    const Mat4& m = o.transform().localToWorld();
    Vec3 c = cam->worldToScreenPoint(o.transform().position(), w, h);
    ScreenDisc disc{c.x, c.y, 0};
    // Vertices rather than box corners, which stick out of a round mesh: a ball's box reaches 1.73
    // radii.
    for (Vec3 v : r->mesh->positions) {
        Vec3 p = cam->worldToScreenPoint(m.transformPoint(v), w, h);
        disc.radius = std::fmax(disc.radius, std::hypot(p.x - c.x, p.y - c.y));
    }
    return disc;
}

ScreenRect wholeScreen(const Engine& engine) { return {0, 0, float(engine.width()), float(engine.height())}; }

ScreenRect safeScreen(const Engine& engine) {
    const SafeInsets& s = engine.safeInsets();
    // With the origin at the bottom, the bottom inset lifts y: on a height of 844, insets of 34
    // below and 47 above leave y 34 and height 763.
    return {s.left, s.bottom, float(engine.width()) - s.left - s.right, float(engine.height()) - s.bottom - s.top};
}

std::vector<VisibleText> visibleTexts(Engine& engine) {
    std::vector<VisibleText> shown;
    ScreenRect screen = wholeScreen(engine);
    auto add = [&](GameObject& o, const std::string& text, std::optional<ScreenRect> rect) {
        if (rect && rect->overlaps(screen)) shown.push_back({o.name(), text, *rect});
    };
    for (GameObject* o : engine.scene().all(false)) {
        if (!o->activeInHierarchy()) continue;
        auto* r = o->get<Renderer>();
        // A hidden renderer hides the object's label too, not just its caption.
        if (r && !r->visible()) continue;
        // A face's caption (a button's word, a poster's lines) is read on its mesh.
        if (r && r->mesh && r->material && !r->material->caption.empty() && r->material->captionColor.a > 0) {
            Bounds b;
            b.addBox(engine, o->transform().localToWorld(), r->mesh->boundsMin, r->mesh->boundsMax);
            add(*o, r->material->caption, b.rect());
        }
        auto* t = o->get<TextLabel>();
        if (t && t->enabled() && !t->text.empty() && t->color.a > 0 && t->size > 0) add(*o, t->text, textScreenRect(engine, *o));
    }
    return shown;
}

}  // namespace pd
