#pragma once
// The scorpion family's walking state: culling may switch the walking enemy off again once nothing else
// is under way (no hit, death or shot) and it rides no moving platform.

#include "engine/animation/StateHook.h"

namespace game {

class ScorpionMovingSetSafeToDisable final : public engine::StateHook {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace game
