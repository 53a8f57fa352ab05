#include "game/mechanisms/ContactSwitch.h"

#include "engine/core/TypeRegistry.h"

namespace game {

ZARBO_COMPONENT(ContactSwitch);

void ContactSwitch::Fields(engine::FieldVisitor& v) {
    v.Field("switchDelay", switchDelay);
    v.Field("dontModifyDelayByDifficultyLevel", dontModifyDelayByDifficultyLevel);
    v.Field("toggleSwitchNotOnOnly", toggleSwitchNotOnOnly);
    v.Field("canActivateWithLaser", canActivateWithLaser);
    v.Field("switchOnSprite", switchOnSprite);
    v.Field("switchOffSprite", switchOffSprite);
    v.Field("switchActivated", switchActivated);
    v.Field("timerRunning", timerRunning);
}

} // namespace game
