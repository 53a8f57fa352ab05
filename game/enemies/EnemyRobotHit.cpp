#include "game/enemies/EnemyRobotHit.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "game/enemies/EnemyRobot.h"

namespace game {

ZARBO_STATE_HOOK(EnemyRobotHit);

void EnemyRobotHit::OnStateEnter(engine::AnimationController& animator, const engine::StateInfo&) {
    const EnemyRobot* robot = animator.Find<EnemyRobot>();
    if (!robot) return;
    exitTime_ = robot->robotStunnedUntil;
    if (robot->hit) robot->hit->Play();
}

void EnemyRobotHit::OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo&) {
    if (exitTime_ && animator.GetTime().Now() > *exitTime_) animator.SetTrigger("stunFinished");
}

} // namespace game
