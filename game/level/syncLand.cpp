#include "game/level/syncLand.h"

#include "engine/animation/Animator.h"
#include "engine/animation/StateHookRegistry.h"

namespace game {

ZARBO_STATE_HOOK(syncLand);

void syncLand::OnStateEnter(engine::Animator& animator, const engine::StateInfo&) {
    animator.SetBool("getReadyToLand", false);
}

} // namespace game
