#pragma once
// The enemy robot's hit state: plays the hit sound and, once the robot's stun is over, ends the state
// with "stunFinished".

#include "engine/animation/StateHook.h"

#include <optional>

namespace game {

class EnemyRobotHit final : public engine::StateHook {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo& state) override;

private:
    // Empty on an animation that carries no enemy robot: nothing ends the state then.
    std::optional<float> exitTime_;
};

} // namespace game
