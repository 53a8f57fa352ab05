/*
 * Lowers the getReadyToLand flag on state entry, so a later landing needs it to be raised again.
 */
#include "game/level/syncLand.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"

namespace game {

ZARBO_STATE_HOOK(syncLand);

void syncLand::OnStateEnter(engine::AnimationController& animator, const engine::StateInfo&) {
    animator.SetBool("getReadyToLand", false);
}

} // namespace game
