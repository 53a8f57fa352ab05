#pragma once
// The death state of a dragonfly, bat or wasp: when the state is left, the robot blows up into an
// explosion and a piece of debris and is gone. The kill was counted at the fatal hit.

#include "engine/animation/StateHook.h"

namespace game {

class DragonflyDie final : public engine::StateHook {
public:
    void OnStateExit(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace game
