#include "screens/zel_hit_helper.h"

namespace pd {

GameObject* ZelHitHelper::myBubble(GameObject*, const std::string&) { return nullptr; }
void ZelHitHelper::resumeAfterPausedAndDestroy() {}
void ZelHitHelper::savePauseSnapshot() {}

}  // namespace pd
