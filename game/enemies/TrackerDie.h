#pragma once
// The tracker's death state: when the state is left, the tracker blows up into its death explosion and
// a piece of debris and is gone. The kill was counted at the fatal hit.

#include "engine/animation/StateHook.h"

namespace game {

class TrackerDie final : public engine::StateHook {
public:
    void OnStateExit(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace game
