/*
 * Entering the state hands five animator bools to the shared check in SetSafeToDisable, which lets
 * the enemy be disabled out of range when all five are false.
 */
#include "game/enemies/ScorpionIdleSetSafeToDisable.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "game/enemies/SetSafeToDisable.h"

namespace game {

ZARBO_STATE_HOOK(ScorpionIdleSetSafeToDisable);

void ScorpionIdleSetSafeToDisable::OnStateEnter(engine::AnimationController& animator,
                                                const engine::StateInfo&) {
    SetSafeToDisable::IfNoneSet(
        animator, {"respondToHit", "beenKilled", "getReadyToFire", "moving", "onMovingPlatform"});
}

} // namespace game
