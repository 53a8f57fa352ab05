/*
 * Leaving the state, not entering it, blows the tracker up, so the death animation is played
 * before the object goes.
 */
#include "game/enemies/TrackerDie.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "game/enemies/RobotTracker.h"

namespace game {

ZARBO_STATE_HOOK(TrackerDie);

void TrackerDie::OnStateExit(engine::AnimationController& animator, const engine::StateInfo&) {
    if (auto* tracker = animator.Find<RobotTracker>()) tracker->BlowUp(tracker->deathExplosionTemplate);
}

} // namespace game
