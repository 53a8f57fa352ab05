/*
 * Hands the clip progress on as the jumpProgress parameter at state exit, so the value outlives
 * the state.
 */
#include "game/level/zarboJumpProgress.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"

namespace game {

ZARBO_STATE_HOOK(zarboJumpProgress);

void zarboJumpProgress::OnStateExit(engine::AnimationController& animator, const engine::StateInfo& state) {
    animator.SetFloat("jumpProgress", state.clipProgress);
}

} // namespace game
