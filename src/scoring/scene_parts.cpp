/*
 * Finds a component by its object's name and returns it as a reference, or throws MissingPart
 * carrying that name. The ad wrapper is looked up through adsWrapperOf instead, and its null
 * result is turned into the same exception, so one catch at the caller's entry covers both.
 */
#include "scoring/scene_parts.h"

#include "scoring/zel_ads_helper.h"
#include "screens/zel_hit_helper.h"
#include "state/object_names.h"

namespace pd {

namespace {
template <class T>
T& partOf(Engine& engine, const std::string& name) {
    T* part = engine.scene().findComponent<T>(name);
    if (!part) throw MissingPart{name};
    return *part;
}
}  // namespace

Renderer& rendererOf(Engine& engine, const std::string& name) { return partOf<Renderer>(engine, name); }
TextLabel& labelOf(Engine& engine, const std::string& name) { return partOf<TextLabel>(engine, name); }
SoundSource& soundOf(Engine& engine, const std::string& name) { return partOf<SoundSource>(engine, name); }
ZelHitHelper& hitHelperOf(Engine& engine, const std::string& name) {
    return partOf<ZelHitHelper>(engine, name);
}
ZelAdsHelper& adsWrapper(Engine& engine) {
    ZelAdsHelper* wrapper = adsWrapperOf(engine);
    if (!wrapper) throw MissingPart{objects::cubeAds};
    return *wrapper;
}

}  // namespace pd
