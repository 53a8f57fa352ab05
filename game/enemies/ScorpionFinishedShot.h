#pragma once
// The scorpion family's shooting state: the bolt leaves the muzzle and the firing sound plays.

#include "engine/animation/StateHook.h"

namespace game {

class ScorpionFinishedShot final : public engine::StateHook {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace game
