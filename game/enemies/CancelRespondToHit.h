#pragma once
// The tracker's hit state that also ends a sweep cleanly: plays the hit sound, clears "respondToHit",
// turns the tracker back upright and, once its stun is over, sets "stunFinished" (one left over from an
// earlier hit is cleared on entering). Leaving the state draws the next sweep's direction.

#include "game/enemies/TrackerUprightTurn.h"

#include <optional>

namespace game {

class CancelRespondToHit final : public TrackerUprightTurn {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo& state) override;

private:
    // Empty on an animation that carries no tracker.
    std::optional<float> exitTime_;
};

} // namespace game
