#pragma once
// The scorpion family's resting state: culling may switch the enemy off again once nothing is under way
// (no hit, death, shot or walking) and it rides no moving platform.

#include "engine/animation/StateHook.h"

namespace game {

class ScorpionIdleSetSafeToDisable final : public engine::StateHook {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace game
