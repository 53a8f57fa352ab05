/*
 * Starts the enemy's walking sound on entry and stops it on exit, looking the enemy up afresh each
 * time because the hook keeps no state. An animation without the enemy, or an enemy without the
 * sound, is passed over silently.
 */
#include "game/enemies/ScorpionWalkingSound.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "engine/audio/SoundSource.h"
#include "game/enemies/EnemyScorpion.h"

namespace game {

ZARBO_STATE_HOOK(ScorpionWalkingSound);

void ScorpionWalkingSound::OnStateEnter(engine::AnimationController& animator, const engine::StateInfo&) {
    const EnemyScorpion* enemy = animator.Find<EnemyScorpion>();
    if (enemy && enemy->scorpionWalking) enemy->scorpionWalking->Play();
}

void ScorpionWalkingSound::OnStateExit(engine::AnimationController& animator, const engine::StateInfo&) {
    const EnemyScorpion* enemy = animator.Find<EnemyScorpion>();
    if (enemy && enemy->scorpionWalking) enemy->scorpionWalking->Stop();
}

} // namespace game
