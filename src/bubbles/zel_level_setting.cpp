#include "bubbles/zel_level_setting.h"

namespace pd {

void ZelLevelSetting::fixedUpdate() {}
void ZelLevelSetting::setLevelTo(const std::string&) {}
void ZelLevelSetting::Set_zaschelka_fix_move(bool) {}
void ZelLevelSetting::SetBuratosCollider() {}
Routine ZelLevelSetting::DelayBuratosColliderEnable() { co_return; }

}  // namespace pd
