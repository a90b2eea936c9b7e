#pragma once
// The behaviour on every bubble: its start, drift and growth, its pop, and the spawning of the
// next wave by the bubble whose pop cleared the current one.
#include <optional>
#include <string>
#include <vector>

#include "bubbles/bubble_figures.h"
#include "bubbles/bubble_snapshot.h"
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

private:
    // The target found by name; its name is worked out once per bubble name, and a repeated
    // miss costs nothing until the scene changes.
    GameObject* findOwnTarget();
    GameObject* spawn(const std::string& templ, Vec3 at);
    // Hangs a new bubble under the field centre and gives it its size.
    void adopt(GameObject& bubble, float scale);
    void layFigure(const figures::Choice& choice, int n, const std::string& templ, Vec3 centre);
    void placeFigureBubble(const figures::FigureBubble& b, const std::string& templ, const std::string& prefix,
                           Vec3 centre);
    void placeOnScatterCircle(GameObject& bubble, Vec3 centre, float distance, float angle);
    void spawnScatterBubble(int i, const std::string& templ, Vec3 centre,
                            const std::optional<snapshot::BubbleRecord>& saved, bool fixed);
    void clearWave();
    void markHundredthPop();

    std::string targetNameFor_;
    RepeatedLookup targetLookup_;
};

}  // namespace pd
