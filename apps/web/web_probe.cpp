// What the page's tests and measurements may ask of the running game: a named object's state
// and its point on screen, and the work per frame. Read-only, so a player's page is unaffected.
#include <emscripten.h>

#include <string>

#include "platform/scene/describe_object.h"
#include "web/web_app.h"

namespace {

using pd::Json;
using pd::web::WebApp;

Json vec(pd::Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Where a press lands on the object, in CSS pixels from the canvas's top left: the centre of
// its collider (what the event system hits), else its origin; null when off screen.
Json screenPoint(WebApp& app, pd::GameObject& o) {
    pd::Camera* cam = app.engine().mainCameraComponent();
    if (!cam) return nullptr;
    pd::Vec3 world = o.transform().position();
    if (auto* c = o.get<pd::Collider>()) world = o.transform().localToWorld().transformPoint(c->center);
    pd::Vec3 p = cam->worldToScreenPoint(world, float(app.width()), float(app.height()));
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > app.width() || p.y > app.height()) return nullptr;
    return Json::array({p.x * app.cssPerPixelX(), (app.height() - p.y) * app.cssPerPixelY()});
}

// A screen rectangle (pixels, origin bottom left) as CSS pixels from the canvas's top left.
Json cssRect(WebApp& app, const pd::ScreenRect& r) {
    double x = r.x * app.cssPerPixelX(), top = (app.height() - r.y - r.height) * app.cssPerPixelY();
    return Json::object({{"x", x}, {"y", top}, {"width", r.width * app.cssPerPixelX()}, {"height", r.height * app.cssPerPixelY()}});
}

// The house ads drawn over the game this frame.
Json adsOnScreen(WebApp& app) {
    pd::AdsOverlay o = app.engine().ads().overlay(float(app.width()), float(app.height()));
    Json j = Json::object({{"banner", nullptr}, {"interstitial", nullptr}});
    if (o.banner) j["banner"] = Json::object({{"rect", cssRect(app, o.banner->rect)}, {"link", o.banner->creative.link}});
    if (o.interstitial)
        j["interstitial"] = Json::object({{"creative", cssRect(app, o.interstitial->creativeRect)},
                                          {"close", cssRect(app, o.interstitial->closeButton)},
                                          {"link", o.interstitial->creative.link}});
    return j;
}

// The house ads' drawn pictures: whether each is whole, and the time and goes its drawing took.
Json drawnPictures(WebApp& app) {
    Json all = Json::array();
    for (const pd::HouseCreative& c : app.houseAds().creatives())
        if (c.drawn)
            all.push(Json::object({{"name", c.drawn->name()},
                                        {"whole", c.drawn->whole()},
                                        {"ms", c.drawn->secondsDrawing() * 1000},
                                        {"goes", c.drawn->goes()}}));
    return all;
}

// The answer lives until the next call, which is all the page needs of it.
const char* answer(const Json& j) {
    static std::string text;
    text = j.dump();
    return text.c_str();
}

}  // namespace

extern "C" {

// {"found": false} or the object's state (inactive objects too).
EMSCRIPTEN_KEEPALIVE const char* popdome_probe(const char* name) {
    WebApp* app = pd::web::runningApp;
    pd::GameObject* o = app ? app->engine().scene().findAny(name) : nullptr;
    if (!o) return answer(Json::object({{"found", false}}));
    Json j = pd::describeObject(*o);
    j["screen"] = screenPoint(*app, *o);
    j["found"] = true;
    return answer(j);
}

// The active objects whose names hold `text` ({"count": n, "objects": [{name, position}, ...]}).
EMSCRIPTEN_KEEPALIVE const char* popdome_find(const char* text) {
    WebApp* app = pd::web::runningApp;
    Json objects = Json::array();
    if (app)
        for (pd::GameObject* o : app->engine().scene().all(false))
            if (o->name().find(text) != std::string::npos)
                objects.push(Json::object({{"name", o->name()}, {"position", vec(o->transform().position())}}));
    return answer(Json::object({{"count", objects.size()}, {"objects", objects}}));
}

// Puts the active object `name` where the active object `target` is, as the headless tests
// bring a bubble to the fly; true when both were found.
EMSCRIPTEN_KEEPALIVE const char* popdome_move_onto(const char* name, const char* target) {
    WebApp* app = pd::web::runningApp;
    pd::GameObject* o = app ? app->engine().scene().find(name) : nullptr;
    pd::GameObject* t = app ? app->engine().scene().find(target) : nullptr;
    if (o && t) o->transform().setPosition(t->transform().position());
    return answer(Json::object({{"moved", o && t}}));
}

// The screen, the ads over it and the work of recent frames (engine and drawing, in ms).
EMSCRIPTEN_KEEPALIVE const char* popdome_stats() {
    WebApp* app = pd::web::runningApp;
    if (!app) return answer(Json::object({{"running", false}}));
    const pd::web::FrameTimes& t = app->frameTimes();
    return answer(Json::object({{"running", true},
                                {"webBuild", app->engine().isWebBuild()},
                                {"width", app->width()},
                                {"height", app->height()},
                                {"drawing", app->drawing()},
                                {"gameTime", app->engine().time()},
                                {"ads", adsOnScreen(*app)},
                                {"pictures", drawnPictures(*app)},
                                {"frameMs", Json::object({{"last", t.lastMs}, {"mean", t.meanMs}, {"max", t.maxMs}, {"frames", t.frames}})}}));
}

}  // extern "C"
