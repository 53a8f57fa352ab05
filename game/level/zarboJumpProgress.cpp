#include "game/level/zarboJumpProgress.h"

#include "engine/animation/Animator.h"
#include "engine/animation/StateHookRegistry.h"

namespace game {

ZARBO_STATE_HOOK(zarboJumpProgress);

void zarboJumpProgress::OnStateExit(engine::Animator& animator, const engine::StateInfo& state) {
    animator.SetFloat("jumpProgress", state.normalizedTime);
}

} // namespace game
