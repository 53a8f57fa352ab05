#pragma once
// Robot animation hook: tells the controller how far the jump clip had played when its state was left
// (1 = one full play).

#include "engine/animation/StateHook.h"

namespace game {

class zarboJumpProgress final : public engine::StateHook {
public:
    void OnStateExit(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace game
