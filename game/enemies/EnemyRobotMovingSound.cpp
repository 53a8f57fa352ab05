/*
 * Registers the empty hook of the rolling states with the registry.
 */
#include "game/enemies/EnemyRobotMovingSound.h"

#include "engine/animation/StateHookRegistry.h"

namespace game {

ZARBO_STATE_HOOK(EnemyRobotMovingSound);

} // namespace game
