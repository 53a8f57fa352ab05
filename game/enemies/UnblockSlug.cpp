/*
 * Keeps the end of the block as a clock time in the animator's "unblockTime" and fires the trigger
 * once that time has passed.
 */
#include "game/enemies/UnblockSlug.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "engine/core/Time.h"

namespace game {

ZARBO_STATE_HOOK(UnblockSlug);

void UnblockSlug::Fields(engine::FieldVisitor& v) {
    v.Field("blockDuration", blockDuration);
}

void UnblockSlug::OnStateEnter(engine::AnimationController& animator, const engine::StateInfo&) {
    animator.ResetTrigger("unblock");
    // Entering at 10 s with the default 2.5 stores 12.5.
    animator.SetFloat("unblockTime", animator.GetTime().Now() + blockDuration);
}

void UnblockSlug::OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo&) {
    // Read anew each update, so a later time written meanwhile prolongs the block.
    if (animator.GetTime().Now() > animator.GetFloat("unblockTime")) animator.SetTrigger("unblock");
}

} // namespace game
