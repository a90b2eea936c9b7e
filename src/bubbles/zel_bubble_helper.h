#pragma once
// The behaviour on every bubble: its start, drift and growth, its pop, and the spawning of the
// next wave by the bubble whose pop cleared the current one.
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace pd {

class ZelBubbleHelper : public Behaviour {
public:
    ObjectRef SpherePound;
    ObjectRef SphereZero;
    ObjectRef TargetToFloat;
    ObjectRef txtBalls;
    float r_float_target = 0;
    float a_float_target = 0;
    float speed_bubble_growing = 0;
    float speed_bubble = 0;
    Vec3 DistanceToArena{};
    int bubbles_are_present = 0;
    std::vector<float> figure_x, figure_y, figure_scale;

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;

    void addBubble(int bubbles);
    void makeRandomBubbles(int mr_bubbles, const std::string& mr_kol_name, Vec3 mr_pointOfPartOfArena,
                           const std::string& sostoyanie_bubs_arr);
    void generated_target_to_float(const std::string& Bubble_name);
    void make_figure(const std::string& name_figure);
};

}  // namespace pd
