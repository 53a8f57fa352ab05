/*
 * Clears "getReadyToFire" on entry; while that bool stays set, the idle and moving hooks do not
 * mark the enemy as safe to disable.
 */
#include "game/enemies/ScorpionShoots.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"

namespace game {

ZARBO_STATE_HOOK(ScorpionShoots);

void ScorpionShoots::OnStateEnter(engine::AnimationController& animator, const engine::StateInfo&) {
    animator.SetBool("getReadyToFire", false);
}

} // namespace game
