/*
 * Calls CreateShotObject on the scorpion when its death state is left, not when it begins; without
 * an EnemyScorpion nothing happens.
 */
#include "game/enemies/ScorpionDie.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "game/enemies/EnemyScorpion.h"

namespace game {

ZARBO_STATE_HOOK(ScorpionDie);

void ScorpionDie::OnStateExit(engine::AnimationController& animator, const engine::StateInfo&) {
    if (EnemyScorpion* enemy = animator.Find<EnemyScorpion>()) enemy->CreateShotObject();
}

} // namespace game
