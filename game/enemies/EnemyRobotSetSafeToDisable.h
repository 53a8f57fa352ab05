#pragma once
// The enemy robot's resting states: once the animation has settled in one, activity culling may switch
// the robot off again, unless it rides a moving platform.

#include "engine/animation/StateHook.h"

namespace game {

class EnemyRobotSetSafeToDisable final : public engine::StateHook {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace game
