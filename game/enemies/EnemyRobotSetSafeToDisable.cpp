/*
 * Lets activity culling switch the robot off again on entering a resting state.
 */
#include "game/enemies/EnemyRobotSetSafeToDisable.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "game/level/ShootableItem.h"

namespace game {

ZARBO_STATE_HOOK(EnemyRobotSetSafeToDisable);

void EnemyRobotSetSafeToDisable::OnStateEnter(engine::AnimationController& animator,
                                              const engine::StateInfo&) {
    // On a moving platform the flag is left as it was, not cleared.
    if (animator.GetBool("onMovingPlatform")) return;
    if (auto* shootable = animator.Find<ShootableItem>()) shootable->canBeDisabledWhenOutOfRange = true;
}

} // namespace game
