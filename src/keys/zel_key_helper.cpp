/*
 * Turns key and pad actions into taps on the game's own objects and draws a ring around the
 * focused button. The game status in the prefs names the current screen, and that name is also the
 * scene object whose children are searched for buttons. The list of buttons is built anew for each
 * action and each frame, while the focus is kept as a name, so it survives between lists without
 * holding a pointer to an object that may be destroyed.
 */
#include "keys/zel_key_helper.h"

#include <cmath>
#include <limits>

#include "state/keys.h"
#include "state/object_names.h"

namespace pd {

namespace {

// How far the ring reaches past the button's edge, and how far behind its face it lies (world units).
constexpr float kRingMargin = 1.2f;
constexpr float kRingDepth = 0.4f;

bool goesOnByTap(const std::string& screen) {
    return screen == states::onHelp || screen == states::onRun || screen == states::onGameOver ||
           screen == states::onHighScores;
}

// A button shows a face: a visible renderer on it or on one of its parts.
bool showsFace(const GameObject& o) {
    // The button itself counts first, then its active parts at any depth, so a parent without a
    // renderer still shows a face.
    if (auto* r = o.get<Renderer>(); r && r->visible()) return true;
    for (const GameObject* c : o.children())
        if (c->activeInHierarchy() && showsFace(*c)) return true;
    return false;
}

bool takesPresses(const GameObject& o) {
    for (const Behaviour* b : o.getAll<Behaviour>())
        if (b->handlesPress()) return true;
    return false;
}

struct Step {
    float x, y;  // screen pixels, y up
};

Step direction(InputAction a) {
    switch (a) {
    case InputAction::Up: return {0, 1};
    case InputAction::Down: return {0, -1};
    case InputAction::Left: return {-1, 0};
    default: return {1, 0};
    }
}

}  // namespace

// Pause is handled first and does nothing outside a run or its pause; screens that go on by a tap
// ignore the arrows.
void ZelKeyHelper::onAction(InputAction action) {
    keysUsed_ = true;
    std::string screen = engine().prefs().getString(keys::game_status, values::null);
    if (action == InputAction::Pause) {
        if (screen == states::onRun) tapOn(objects::btPause);
        else if (screen == states::onPause) tapOn(objects::btResume);
        return;
    }
    if (goesOnByTap(screen)) {
        if (action == InputAction::Confirm) tapOn(objects::btPanel);
        return;
    }
    std::vector<GameObject*> buttons = buttonsOn(screen);
    GameObject* focused = focusedAmong(buttons);
    // With no button to be seen there is nothing to move from or confirm.
    if (!focused) return;
    if (action == InputAction::Confirm) tapOn(focused->name());
    else moveFocus(action, buttons);
}

void ZelKeyHelper::update() { placeRing(); }

std::vector<GameObject*> ZelKeyHelper::buttonsOn(const std::string& screen) {
    std::vector<GameObject*> buttons;
    GameObject* s = engine().scene().find(screen);
    if (!s) return buttons;
    float w = float(engine().width()), h = float(engine().height());
    for (GameObject* o : s->children()) {
        // The box is needed later to size the ring, and any collider gives the screen point.
        if (!o->activeInHierarchy() || !takesPresses(*o) || !o->get<BoxCollider>() || !showsFace(*o)) continue;
        std::optional<Vec3> p = engine().screenPointOf(*o);
        // A point with z of 0 or less lies behind the camera, where x and y could still fall
        // within the screen.
        if (p && p->z > 0 && p->x >= 0 && p->y >= 0 && p->x <= w && p->y <= h) buttons.push_back(o);
    }
    return buttons;
}

GameObject* ZelKeyHelper::focusedAmong(const std::vector<GameObject*>& buttons) {
    std::string screen = engine().prefs().getString(keys::game_status, values::null);
    if (screen != focusScreen_) {
        // Each screen opens with its first button in focus (START on the begin screen).
        focusScreen_ = screen;
        focus_.clear();
    }
    for (GameObject* b : buttons)
        if (b->name() == focus_) return b;
    // With an empty list `focus_` is kept, so a button that is hidden for a moment gets its focus
    // back if it shows again before another takes it.
    if (buttons.empty()) return nullptr;
    focus_ = buttons.front()->name();
    return buttons.front();
}

// `buttons` must be a fresh, non-empty list from buttonsOn, which has checked that each has a
// screen point; both dereferences below rely on that.
void ZelKeyHelper::moveFocus(InputAction a, const std::vector<GameObject*>& buttons) {
    // The nearest button that way, a step across counting twice a step along.
    GameObject* from = focusedAmong(buttons);
    Vec3 c = *engine().screenPointOf(*from);
    Step d = direction(a);
    GameObject* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (GameObject* b : buttons) {
        Vec3 p = *engine().screenPointOf(*b);
        float along = (p.x - c.x) * d.x + (p.y - c.y) * d.y;
        float across = std::abs((p.x - c.x) * d.y - (p.y - c.y) * d.x);
        // Drops the focused button itself and whatever lies beside or behind it.
        if (along < 1) continue;
        // Going right, a button 30 along and 40 across costs 110 and loses to one 100 straight
        // along. On a tie the earlier button stays.
        float cost = along + 2 * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = b;
        }
    }
    if (best) focus_ = best->name();
}

void ZelKeyHelper::tapOn(const std::string& name) {
    GameObject* o = engine().scene().find(name);
    if (!o) return;
    // Queued, not delivered: the engine hands out presses after actions, so a tap made in onAction
    // lands in the same frame.
    if (std::optional<Vec3> p = engine().screenPointOf(*o)) engine().queuePress(p->x, p->y, true);
}

void ZelKeyHelper::placeRing() {
    auto* ring = gameObject().get<Renderer>();
    if (!ring) return;
    std::string screen = engine().prefs().getString(keys::game_status, values::null);
    GameObject* focused = keysUsed_ && !goesOnByTap(screen) ? focusedAmong(buttonsOn(screen)) : nullptr;
    GameObject* camera = engine().mainCamera();
    // Set before the early return, so the ring also disappears when the focus or the camera does.
    ring->setVisible(focused && camera);
    if (!focused || !camera) return;
    // A lit frame just behind the button's face, a margin wider on every side.
    Transform& t = gameObject().transform();
    const Transform& b = focused->transform();
    auto* box = focused->get<BoxCollider>();
    Vec3 centre = b.localToWorld().transformPoint(box->center);
    // Points from the camera through the button, so a step along it puts the ring behind the face
    // as the camera sees it.
    Vec3 away = (centre - camera->transform().position()).normalized();
    Vec3 s = b.lossyScale();
    t.setPosition(centre + away * kRingDepth);
    t.setRotation(b.rotation());
    // A box 5 wide on a button scaled by 2 gives 10 + 2.4 = 12.4.
    t.setLocalScale({s.x * box->size.x + 2 * kRingMargin, s.y * box->size.y + 2 * kRingMargin, 1});
}

}  // namespace pd
