/*
 * Marks a shootable item as free to be disabled out of range when a list of animator bools is all
 * false; other hooks call the static check with longer lists.
 */
#include "game/enemies/SetSafeToDisable.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "game/level/ShootableItem.h"

namespace game {

ZARBO_STATE_HOOK(SetSafeToDisable);

void SetSafeToDisable::OnStateEnter(engine::AnimationController& animator, const engine::StateInfo&) {
    IfNoneSet(animator, {"respondToHit", "beenKilled"});
}

void SetSafeToDisable::IfNoneSet(engine::AnimationController& animator,
                                 std::initializer_list<std::string_view> parameters) {
    // One true bool leaves the flag as it was; it is not set to false here.
    for (std::string_view parameter : parameters)
        if (animator.GetBool(parameter)) return;
    if (auto* shootable = animator.Find<ShootableItem>()) shootable->canBeDisabledWhenOutOfRange = true;
}

} // namespace game
