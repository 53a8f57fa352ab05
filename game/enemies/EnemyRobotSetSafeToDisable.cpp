#include "game/enemies/EnemyRobotSetSafeToDisable.h"

#include "engine/animation/Animator.h"
#include "engine/animation/StateHookRegistry.h"
#include "game/level/ShootableItem.h"

namespace game {

ZARBO_STATE_HOOK(EnemyRobotSetSafeToDisable);

void EnemyRobotSetSafeToDisable::OnStateEnter(engine::Animator& animator, const engine::StateInfo&) {
    if (animator.GetBool("onMovingPlatform")) return;
    if (auto* shootable = animator.GetComponent<ShootableItem>())
        shootable->canBeDisabledWhenOutOfRange = true;
}

} // namespace game
