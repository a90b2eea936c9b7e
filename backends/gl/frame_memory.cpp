#include "gl/frame_memory.h"

#include <algorithm>

#include "platform/scene/components.h"

namespace pd::render {

void PopBursts::update(SceneView& v, float now) {
    std::map<uint64_t, Burstable> shown;
    for (const Burstable& b : v.burstables) shown.emplace(b.id, b);
    // When every one vanishes at once the field was cleared (a game's end), not popped.
    if (!shown.empty())
        for (auto& [id, b] : shown_)
            if (!shown.count(id)) bursts_.push_back({b, now});
    shown_ = std::move(shown);
    std::erase_if(bursts_, [&](const Burst& b) { return now - b.startedAt >= kSeconds; });
    for (const Burst& b : bursts_) {
        float t = (now - b.startedAt) / kSeconds;
        float fade = (1 - t) * (1 - t);
        float radius = b.was.radius * (lessMotion_ ? 1 : 1 + 0.8f * t);
        float depth = dot(b.was.position - v.cameraPos, v.forward);
        // A ring that spreads from the film and fades, over a flash that is gone sooner.
        v.halos.push_back({b.was.position, b.was.color * fade, radius, depth, b.was.radius, 0.35f});
        v.halos.push_back({b.was.position, b.was.color * (fade * fade * 0.6f), b.was.radius * 0.8f, depth, b.was.radius, 0});
    }
}

void LabelFades::update(SceneView& v, float now) {
    for (auto& [o, s] : shown_) s.seen = false;
    for (TextItem& t : v.texts) {
        if (!t.owner || t.fadeAfter <= 0) continue;
        const auto* animator = t.owner->get<Animator>();
        uint64_t triggers = animator ? animator->triggerCount() : 0;
        // A label hidden in the last frame comes back fresh; a new animation starts its moment anew.
        Shown& s = shown_.try_emplace(t.owner->id(), Shown{now, triggers, true}).first->second;
        if (s.triggers != triggers) s.since = now;
        s.triggers = triggers;
        s.seen = true;
        float over = (now - s.since - t.fadeAfter) / kSeconds;
        t.color.a *= 1 - std::clamp(over, 0.f, 1.f);
    }
    std::erase_if(shown_, [](const auto& e) { return !e.second.seen; });
    std::erase_if(v.texts, [](const TextItem& t) { return t.color.a <= 0; });
}

}  // namespace pd::render
