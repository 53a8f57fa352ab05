/*
 * Adds only the clearing on exit; the rest comes from HitStateHook.
 */
#include "game/enemies/ScorpionHit.h"

#include "engine/animation/StateHookRegistry.h"

namespace game {

ZARBO_STATE_HOOK(ScorpionHit);

void ScorpionHit::OnStateExit(engine::AnimationController& animator, const engine::StateInfo&) {
    animator.SetBool("respondToHit", false);
}

} // namespace game
