#pragma once
// The scorpion family's hit state: plays the hit sound, ends the state with "stunFinished" once the stun
// is over, and clears "respondToHit" when it is left. A "stunFinished" left over from an earlier hit is
// cleared on entry, so it never ends this one at once.

#include "engine/animation/StateHook.h"

#include <optional>

namespace game {

class ScorpionHit final : public engine::StateHook {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void OnStateExit(engine::AnimationController& animator, const engine::StateInfo& state) override;

private:
    // Empty on an animation that carries no scorpion: nothing ends the state then.
    std::optional<float> exitTime_;
};

} // namespace game
