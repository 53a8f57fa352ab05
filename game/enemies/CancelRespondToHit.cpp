/*
 * Runs the tracker's hit state: entering it notes when the stun ends, and each update turns the
 * tracker upright and checks the clock against that time.
 */
#include "game/enemies/CancelRespondToHit.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "game/enemies/RobotTracker.h"

namespace game {

ZARBO_STATE_HOOK(CancelRespondToHit);

void CancelRespondToHit::OnStateEnter(engine::AnimationController& animator, const engine::StateInfo&) {
    animator.ResetTrigger("stunFinished");
    Restart();
    const RobotTracker* tracker = animator.Find<RobotTracker>();
    if (!tracker) return;
    if (tracker->hit) tracker->hit->Play();
    animator.SetBool("respondToHit", false);
    // Copied once on entering; updates compare with this copy and not with the tracker's current
    // value.
    exitTime_ = tracker->robotStunnedUntil;
}

void CancelRespondToHit::OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo&) {
    TurnUpright(animator, true);
    // Set again on each update past the end until the state is left.
    if (exitTime_ && animator.GetTime().Now() > *exitTime_) animator.SetTrigger("stunFinished");
}

} // namespace game
