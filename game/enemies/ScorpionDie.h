#pragma once
// The end of the scorpion family's death animation: leaving the state blows the enemy up.

#include "engine/animation/StateHook.h"

namespace game {

class ScorpionDie final : public engine::StateHook {
public:
    void OnStateExit(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace game
