/*
 * Plays sounds, runs animation clips and converts between screen pixels and world space for the
 * stock components. A trigger selects a clip and rewinds it; each advance then samples the clip's
 * channels and writes them to the object's local transform until the clip ends. Both camera
 * conversions use the same vertical field of view, so one undoes the other.
 */
#include "platform/scene/components.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/resources/resources.h"

namespace pd {

void SoundSource::play() {
    if (!enabled() || !gameObject().activeInHierarchy()) return;
    ++playCount;
    gameObject().engine().audio().play(voice, clip, volume);
}

uint64_t SoundSource::nextVoice() {
    // Counting starts at 1, so 0 is never handed out first, and the counter is shared by all
    // sources.
    static uint64_t last = 0;
    return ++last;
}

void Animator::setTrigger(const std::string& name) {
    ++triggerCount_;
    // Dropping the oldest name first keeps the list at 32. Triggers are recorded even when no
    // controller or clip answers them.
    if (firedTriggers.size() == kTriggersKept) firedTriggers.erase(firedTriggers.begin());
    firedTriggers.push_back(name);
    if (!controller) return;
    auto it = controller->triggers.find(name);
    if (it == controller->triggers.end()) return;
    clip_ = it->second;
    time_ = 0;
    // Applies the first frame at once, so the old pose does not linger until the next advance. A
    // clip of length 0 is applied and finished here.
    advance(0);
}

void Animator::advance(double dt) {
    if (!clip_) return;
    time_ += dt;
    // Clamped so that a long step lands exactly on the final pose.
    float t = static_cast<float>(std::min(time_, static_cast<double>(clip_->length)));
    Transform& tr = gameObject().transform();
    for (const AnimationChannel& ch : clip_->channels) {
        Vec3 v = ch.sample(t);
        switch (ch.property) {
            case AnimationChannel::Property::Position: tr.setLocalPosition(v); break;
            case AnimationChannel::Property::Rotation: tr.setLocalRotation(Quat::euler(v)); break;
            case AnimationChannel::Property::Scale: tr.setLocalScale(v); break;
        }
    }
    // The last frame is applied once and then held: code may move the object afterwards.
    if (time_ >= clip_->length) clip_ = nullptr;
}

static float eased(Ease e, float u) {
    switch (e) {
        case Ease::Linear: return u;
        case Ease::In: return u * u;
        case Ease::Out: return 1 - (1 - u) * (1 - u);
        case Ease::InOut: return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
        case Ease::OutBack: {
            // Overshoots before settling: u = 0.5 gives about 1.088, while 0 and 1 still map to 0
            // and 1.
            const float c1 = 1.70158f, c3 = c1 + 1;
            float v = u - 1;
            return 1 + c3 * v * v * v + c1 * v * v;
        }
    }
    return u;
}

Vec3 AnimationChannel::sample(float t) const {
    // Needs at least one key. Times outside the keys hold the nearest end value.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key not before t: with keys at 0, 1 and 3, t = 2 blends the last two
        // with u = 0.5 before easing.
        if (t > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        float span = b.time - a.time;
        float u = span > 0 ? eased(ease, (t - a.time) / span) : 1;
        return a.value + (b.value - a.value) * u;
    }
    return keys.back().value;
}

float Camera::verticalFov(float aspect) const {
    if (aspect >= 1) return fieldOfView;
    // In portrait the set angle applies across the width: 90 degrees at aspect 0.5 gives tan 45 /
    // 0.5 = 2, so about 127 degrees vertically.
    float half = std::tan(fieldOfView * 0.5f * kDegToRad) / aspect;
    return 2 * std::atan(half) * kRadToDeg;
}

Ray Camera::screenPointToRay(float x, float y, float width, float height) const {
    float aspect = width / height;
    float ty = std::tan(verticalFov(aspect) * 0.5f * kDegToRad);
    // Pixels become -1 to 1 across the screen, placed on a plane one unit along the camera's +z.
    Vec3 local{(2 * x / width - 1) * ty * aspect, (2 * y / height - 1) * ty, 1};
    const Transform& t = gameObject().transform();
    return {t.position(), t.rotation().rotate(local).normalized()};
}

Vec3 Camera::worldToScreenPoint(Vec3 p, float width, float height) const {
    float aspect = width / height;
    float ty = std::tan(verticalFov(aspect) * 0.5f * kDegToRad);
    const Transform& t = gameObject().transform();
    Vec3 local = t.rotation().inverse().rotate(p - t.position());
    // A point level with the camera has no projection, and dividing by its depth would blow up.
    if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
    // Behind the camera the negative depth mirrors x and y, so callers must check z before using
    // them.
    float nx = local.x / (local.z * ty * aspect), ny = local.y / (local.z * ty);
    return {(nx + 1) * 0.5f * width, (ny + 1) * 0.5f * height, local.z};
}

}  // namespace pd
