#pragma once
// The tracker turns so that its beam, still off, points 15 degrees beside the player robot, on the side
// the next sweep starts from; once within 2 degrees it sets "inFiringPosition". The beam leaves the
// tracker's left when it faces left, which points at its angle + 90, and its right when it faces right.
// The angles are smoothed as plain numbers, component by component, not along the shorter way round.
// An "inFiringPosition" left over from an earlier sweep is cleared on entering.

#include "engine/animation/StateHook.h"
#include "engine/core/Vec3.h"

#include <optional>

namespace game {

class TrackerToStartFirePosition final : public engine::StateHook {
public:
    static constexpr float besidePlayer = 15.0f;
    static constexpr float closeEnough = 2.0f;

    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void Fields(engine::FieldVisitor& v) override;

    float smoothTime = 0.5f;

private:
    // Empty on an animation that carries no tracker.
    std::optional<float> target_;
    engine::Vec3 velocity_;
};

} // namespace game
