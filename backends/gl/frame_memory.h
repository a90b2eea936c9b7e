#pragma once
// What the renderer remembers from frame to frame, to draw what no object stands for: the flash
// of a bubble that has just popped, and the fading of a label that has had its moment.
#include <cstdint>
#include <map>
#include <vector>

#include "gl/scene_view.h"

namespace pd::render {

class PopBursts {
public:
    // With less motion a burst fades where the bubble was instead of spreading.
    explicit PopBursts(bool lessMotion = false) : lessMotion_(lessMotion) {}
    // Adds to `v.halos` the bursts of what vanished since the last frame and of those still
    // fading; `now` in seconds.
    void update(SceneView& v, float now);

    static constexpr float kSeconds = 0.35f;

private:
    struct Burst {
        Burstable was;
        float startedAt;
    };
    bool lessMotion_;
    std::map<uint64_t, Burstable> shown_;
    std::vector<Burst> bursts_;
};

class LabelFades {
public:
    // Fades out (and drops when gone) the labels of `v.texts` that have been shown long enough.
    void update(SceneView& v, float now);

    static constexpr float kSeconds = 0.4f;

private:
    struct Shown {
        float since;
        uint64_t triggers;  // its animator's triggers so far: a new one starts the label's moment anew
        bool seen;
    };
    std::map<uint64_t, Shown> shown_;  // by object id
};

}  // namespace pd::render
