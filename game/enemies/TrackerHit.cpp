/*
 * Registers the hook; its behaviour comes entirely from HitStateHook with RobotTracker.
 */
#include "game/enemies/TrackerHit.h"

#include "engine/animation/StateHookRegistry.h"

namespace game {

ZARBO_STATE_HOOK(TrackerHit);

} // namespace game
