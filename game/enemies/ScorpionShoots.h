#pragma once
// The scorpion family's aiming state: the shot asked for is under way, so the flag that asked is cleared.

#include "engine/animation/StateHook.h"

namespace game {

class ScorpionShoots final : public engine::StateHook {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace game
