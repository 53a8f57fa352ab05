/*
 * Registers the robot's hit-state hook with the animation's state hook registry.
 */
#include "game/enemies/EnemyRobotHit.h"

#include "engine/animation/StateHookRegistry.h"

namespace game {

ZARBO_STATE_HOOK(EnemyRobotHit);

} // namespace game
