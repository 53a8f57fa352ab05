#include "game/enemies/ScorpionHit.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "game/enemies/EnemyScorpion.h"

namespace game {

ZARBO_STATE_HOOK(ScorpionHit);

void ScorpionHit::OnStateEnter(engine::AnimationController& animator, const engine::StateInfo&) {
    animator.ResetTrigger("stunFinished");
    const EnemyScorpion* enemy = animator.Find<EnemyScorpion>();
    if (!enemy) return;
    exitTime_ = enemy->robotStunnedUntil;
    if (enemy->hit) enemy->hit->Play();
}

void ScorpionHit::OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo&) {
    if (exitTime_ && animator.GetTime().Now() > *exitTime_) animator.SetTrigger("stunFinished");
}

void ScorpionHit::OnStateExit(engine::AnimationController& animator, const engine::StateInfo&) {
    animator.SetBool("respondToHit", false);
}

} // namespace game
