/*
 * Entering the state runs the shared SetSafeToDisable check, provided the animator really is
 * moving.
 */
#include "game/enemies/ScorpionMovingSetSafeToDisable.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "game/enemies/SetSafeToDisable.h"

namespace game {

ZARBO_STATE_HOOK(ScorpionMovingSetSafeToDisable);

void ScorpionMovingSetSafeToDisable::OnStateEnter(engine::AnimationController& animator,
                                                  const engine::StateInfo&) {
    // Here "moving" is required instead of being a blocker, so it is missing from the list below.
    if (!animator.GetBool("moving")) return;
    SetSafeToDisable::IfNoneSet(animator,
                                {"respondToHit", "beenKilled", "getReadyToFire", "onMovingPlatform"});
}

} // namespace game
