/*
 * Registers the hook, whose behaviour comes entirely from HitStateHook for RobotDragonfly.
 */
#include "game/enemies/DragonflyHit.h"

#include "engine/animation/StateHookRegistry.h"

namespace game {

ZARBO_STATE_HOOK(DragonflyHit);

} // namespace game
