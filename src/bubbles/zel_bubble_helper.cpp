#include "bubbles/zel_bubble_helper.h"

namespace pd {

void ZelBubbleHelper::start() {}
void ZelBubbleHelper::fixedUpdate() {}
void ZelBubbleHelper::onTriggerEnter(Collider&) {}
void ZelBubbleHelper::addBubble(int) {}
void ZelBubbleHelper::makeRandomBubbles(int, const std::string&, Vec3, const std::string&) {}
void ZelBubbleHelper::generated_target_to_float(const std::string&) {}
void ZelBubbleHelper::make_figure(const std::string&) {}

}  // namespace pd
