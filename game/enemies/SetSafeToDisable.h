#pragma once
// The resting states of any shootable enemy whose animation has the bools "respondToHit" and "beenKilled"
// (the scorpion family, the flying robots, the tracker): once one is reached, activity culling may switch
// the enemy off again, unless it is being hit or dying.

#include "engine/animation/StateHook.h"

#include <initializer_list>
#include <string_view>

namespace game {

class SetSafeToDisable final : public engine::StateHook {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;

    // Lets culling switch the animated enemy off when none of the named bools is set; for the hooks of
    // the resting states.
    static void IfNoneSet(engine::AnimationController& animator,
                          std::initializer_list<std::string_view> parameters);
};

} // namespace game
