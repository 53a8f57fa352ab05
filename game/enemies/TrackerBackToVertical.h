#pragma once
// The tracker's turn back upright after a sweep: once upright it sets "backToVertical" (one left over is
// cleared on entering); leaving the state draws the next sweep's direction.

#include "game/enemies/TrackerUprightTurn.h"

namespace game {

class TrackerBackToVertical final : public TrackerUprightTurn {
public:
    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo& state) override;
};

} // namespace game
