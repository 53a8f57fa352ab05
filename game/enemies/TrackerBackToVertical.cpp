/*
 * Runs the shared upright turn once per update and fires the trigger when it reports arrival.
 */
#include "game/enemies/TrackerBackToVertical.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"

namespace game {

ZARBO_STATE_HOOK(TrackerBackToVertical);

void TrackerBackToVertical::OnStateEnter(engine::AnimationController& animator, const engine::StateInfo&) {
    animator.ResetTrigger("backToVertical");
    // The spring velocity outlives the state, so a leftover from the last turn would push this
    // one.
    Restart();
}

void TrackerBackToVertical::OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo&) {
    if (TurnUpright(animator, false)) animator.SetTrigger("backToVertical");
}

} // namespace game
