#pragma once
// What the tracker's return upright after a sweep (TrackerBackToVertical) and its hit state that turns
// it upright (CancelRespondToHit) share: the rotation smoothed back to upright, to 359.99 after a
// clockwise sweep and to 0 after a counter-clockwise one, so the turn goes back the way the sweep came
// (the long way round when that is longer; the beam is off), and a fresh direction drawn for the next
// sweep when the state is left.

#include "engine/animation/StateHook.h"
#include "engine/core/Vec3.h"

namespace game {

class TrackerUprightTurn : public engine::StateHook {
public:
    // Nearer than this to upright, the tracker is set upright exactly.
    static constexpr float snapWithin = 0.1f;

    void OnStateExit(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void Fields(engine::FieldVisitor& v) override;

    float smoothTime = 0.1f;
    engine::Vec3 targetVector{0.0f, 0.0f, 0.0f};
    engine::Vec3 targetVectorForClockwiseSweep{0.0f, 0.0f, 359.99f};

protected:
    // One smoothing step toward upright; true once upright (then set exactly). With `snapAtTheEdge` a
    // rotation just at snapWithin from upright snaps too.
    bool TurnUpright(engine::AnimationController& animator, bool snapAtTheEdge);
    void Restart() { velocity_ = {}; }

private:
    engine::Vec3 velocity_;
};

} // namespace game
