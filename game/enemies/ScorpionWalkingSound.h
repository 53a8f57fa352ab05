#pragma once
// The scorpion family's walking state plays the walking sound while it lasts.

#include "engine/animation/StateHook.h"

namespace game {

class ScorpionWalkingSound final : public engine::StateHook {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void OnStateExit(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace game
