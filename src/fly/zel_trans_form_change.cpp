/*
 * Derives the orientation from the canvas position, then moves the camera and stores the result.
 * update acts only when the canvas matrix has changed, while ForceCheckRotation acts on demand and
 * is the one path here that can show the banner.
 */
#include "fly/zel_trans_form_change.h"

#include "scoring/zel_ads_helper.h"
#include "state/game_rules.h"
#include "state/keys.h"

namespace pd {

namespace {

const Vec3 kLandscapeCamera{477, 333, 668};
const Vec3 kPortraitCamera{480, 333, 668};


}  // namespace

// Taking the matrix now keeps the first update from treating the initial layout as a turn.
void ZelTransFormChange::start() { old_matrix = gameObject().transform().localToWorld(); }

bool ZelTransFormChange::applyOrientation() {
    // The engine keeps the canvas at the middle of the screen, so x > y means wider than tall.
    Vec3 p = gameObject().transform().position();
    // A 960 by 540 screen puts the canvas at (480, 270), which is landscape; a square one counts
    // as portrait.
    bool landscape = p.x > p.y;
    if (GameObject* camera = engine().mainCamera())
        camera->transform().setPosition(landscape ? kLandscapeCamera : kPortraitCamera);
    engine().prefs().setString(keys::ScreenOrientation, landscape ? values::Landscape : values::Portrait);
    return landscape;
}

void ZelTransFormChange::update() {
    const Mat4& m = gameObject().transform().localToWorld();
    if (m == old_matrix) return;
    old_matrix = m;
    if (!applyOrientation()) return;
    if (ZelAdsHelper* ads = adsWrapperOf(engine())) ads->bannerHide();
}

void ZelTransFormChange::ForceCheckRotation() {
    applyOrientation();
    Prefs& prefs = engine().prefs();
    // Below this wave the banner is left as it is, neither shown nor hidden.
    if (prefs.getInt(keys::bubbles_are_present, 0) < kBannerWave) return;
    ZelAdsHelper* ads = adsWrapperOf(engine());
    if (!ads) return;
    if (prefs.getString(keys::ScreenOrientation, values::Landscape) == values::Landscape) ads->bannerHide();
    else ads->bannerShow();
}

}  // namespace pd
