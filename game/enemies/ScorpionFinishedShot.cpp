/*
 * Fires the scorpion's shot once per entry into the state, then plays its sound. A missing enemy
 * skips both; a missing sound leaves the shot silent.
 */
#include "game/enemies/ScorpionFinishedShot.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "engine/audio/SoundSource.h"
#include "game/enemies/EnemyScorpion.h"

namespace game {

ZARBO_STATE_HOOK(ScorpionFinishedShot);

void ScorpionFinishedShot::OnStateEnter(engine::AnimationController& animator, const engine::StateInfo&) {
    EnemyScorpion* enemy = animator.Find<EnemyScorpion>();
    if (!enemy) return;
    enemy->ScorpionFires();
    if (enemy->bulletFiring) enemy->bulletFiring->Play();
}

} // namespace game
