#include "screens/zel_screen_layout.h"

#include <array>
#include <vector>

#include "platform/engine/screen_geometry.h"
#include "screens/night_lock.h"
#include "screens/zel_hit_helper.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/scene_steps.h"

namespace pd {

namespace {

constexpr float kRowSpacing = 18;  // world units between the begin screen's buttons

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Each part of the run screen at a corner of the space left beside the arena, raised by `up`
// world units, so a caption stands over its number.
struct Slot {
    const char* name;
    Corner corner;
    float up;
};
constexpr std::array<Slot, 7> kRunScreen{{
    {objects::txtTime, Corner::TopLeft, 0},
    {objects::btPause, Corner::TopRight, 0},
    {"txtBallsCaption", Corner::BottomLeft, 1.5f},
    {objects::txtBalls, Corner::BottomLeft, -5},
    {"txtScoreCaption", Corner::BottomRight, 1.5f},
    {objects::txtScore, Corner::BottomRight, -5},
    {objects::txtPlusOne, Corner::BottomRight, 7},
}};

// The middle of each corner's space, in screen pixels.
struct Anchors {
    float left, right, top, bottom;
};

Anchors anchorsBeside(const ScreenDisc& arena, const ScreenRect& safe, bool landscape) {
    if (landscape)
        return {(safe.x + arena.x - arena.radius) * 0.5f, (arena.x + arena.radius + safe.right()) * 0.5f,
                safe.y + safe.height * 0.75f, safe.y + safe.height * 0.3f};
    return {safe.x + safe.width * 0.25f, safe.x + safe.width * 0.75f, (arena.y + arena.radius + safe.top()) * 0.5f,
            (safe.y + arena.y - arena.radius) * 0.5f};
}

// Where the ray through a screen point meets the horizontal plane at height `y`.
Vec3 onPlane(Engine& e, float px, float py, float y) {
    Ray ray = e.screenRay(px, py);
    if (ray.direction.y == 0) return ray.origin;
    return ray.origin + ray.direction * ((y - ray.origin.y) / ray.direction.y);
}

}  // namespace

void ZelScreenLayout::start() {
    Engine& e = engine();
    // "txt+1" waits inactive until the first pop, so the parts are looked up among all objects.
    for (GameObject* o : e.scene().all(true))
        for (size_t i = 0; i < kRunScreen.size(); ++i)
            if (o->name() == kRunScreen[i].name) runScreen_[i] = o;
    setVisible(e, objects::txtAdsInfo, e.diagnostics(), Missing::skips);
    closeUpLastRow();
}

void ZelScreenLayout::update() {
    // The places change only when the screen turns or resizes, or the camera moves.
    Engine& e = engine();
    GameObject* camera = e.mainCamera();
    if (!camera) return;
    Placement now{e.width(), e.height(), e.safeInsets(), camera->transform().position()};
    if (placedFor_ && *placedFor_ == now) return;
    if (placeRunScreen()) placedFor_ = now;
}

void ZelScreenLayout::closeUpLastRow() {
    Engine& e = engine();
    GameObject* rate = e.scene().find(objects::btRate);
    GameObject* ads = e.scene().find(objects::cubeAds);
    GameObject* close = e.scene().find(objects::btClose);
    if (!rate || !ads || !close) return;
    bool rated = !e.link("rate").empty();
    // Without a page to rate the game on, the button goes; the web build shows no close face.
    rate->setActive(rated);
    std::vector<GameObject*> row;
    if (rated) row.push_back(rate);
    row.push_back(ads);
    // Faceless on the web, the close button stands at the row's end, where it covers no other.
    row.push_back(close);
    size_t shown = row.size() - (e.isWebBuild() ? 1 : 0);
    float first = -kRowSpacing * float(shown - 1) * 0.5f;
    for (size_t i = 0; i < row.size(); ++i) {
        Vec3 p = row[i]->transform().localPosition();
        row[i]->transform().setLocalPosition({first + kRowSpacing * float(i), p.y, p.z});
    }
}

bool ZelScreenLayout::placeRunScreen() {
    Engine& e = engine();
    Scene& scene = e.scene();
    GameObject* pound = scene.find(objects::SpherePound);
    GameObject* zero = scene.find(objects::SphereZero);
    GameObject* dome = scene.find(objects::arenaDome);
    if (!pound || !zero || !dome) return false;
    auto arena = screenDiscOf(e, *dome);
    if (!arena) return false;
    bool landscape = e.width() > e.height();
    Anchors a = anchorsBeside(*arena, safeScreen(e), landscape);
    // The run screen's children are placed relative to where the screen stands on stage.
    Vec3 onStage = pound->transform().position() - zero->transform().position();
    for (size_t i = 0; i < kRunScreen.size(); ++i) {
        const Slot& s = kRunScreen[i];
        GameObject* o = runScreen_[i].get();
        if (!o) continue;
        bool left = s.corner == Corner::TopLeft || s.corner == Corner::BottomLeft;
        bool top = s.corner == Corner::TopLeft || s.corner == Corner::TopRight;
        float height = onStage.y + o->transform().localPosition().y;
        Vec3 p = onPlane(e, left ? a.left : a.right, top ? a.top : a.bottom, height) - onStage;
        o->transform().setLocalPosition({p.x, o->transform().localPosition().y, p.z + s.up});
    }
    return true;
}

void ZelHintLabel::update() {
    Engine& e = engine();
    auto* r = gameObject().get<Renderer>();
    if (!r) return;
    if (when == When::NightLocked) {
        r->setVisible(nightLockHolds(e.prefs(), values::Day));
        return;
    }
    const GameObject* screen = gameObject().parent();
    auto* panel = partOf<ZelHitHelper>(e, objects::btPanel);
    bool onItsScreen = screen && e.prefs().getString(keys::game_status, "") == screen->name();
    r->setVisible(onItsScreen && panel && panel->enabled());
}

}  // namespace pd
