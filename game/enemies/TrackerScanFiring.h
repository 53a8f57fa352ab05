#pragma once
// The tracker's sweep with the beam on: from the start position it swings 30 degrees (clockwise or not,
// as drawn), placing the beam each update from its muzzle up to the first player robot, platform or
// shootable, with a flash there every 0.15 s. Where the beam ends on a mirror a second, fainter beam
// goes on from the mirror point (reflected once only). "finishedFiring" once the sweep is within 2
// degrees of its end or after 3 s (a "finishedFiring" left over is cleared on entering). Both beams go
// when the state is left.
//
// The beam removes itself after 2.5 s, while a slow sweep can last 3: from then on nothing is placed and
// no reflection shown, and only the end tests go on.

#include "engine/animation/StateHook.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <optional>

namespace engine {
class SceneObject;
}

namespace game {

class RobotTracker;

class TrackerScanFiring final : public engine::StateHook {
public:
    static constexpr float sweep = 30.0f;
    static constexpr float endWithin = 2.0f;
    static constexpr float longestScan = 3.0f;
    static constexpr float beamReach = 200.0f;
    static constexpr float flashInterval = 0.15f;
    static constexpr float flashDepth = -0.5f;
    static constexpr float reflectedOpacity = 0.4f;
    // The beam picture's scale across and in depth; along, it is stretched to what it reaches.
    static constexpr float beamWidth = 0.5f;
    static constexpr float shortestBeam = 0.01f;
    static constexpr float longestBeam = 20.0f;

    void OnStateEnter(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void OnStateExit(engine::AnimationController& animator, const engine::StateInfo& state) override;
    void Fields(engine::FieldVisitor& v) override;

    float smoothTime = 30.0f;
    engine::Vec3 muzzleOffset{-2.5f, 0.5f, 0.0f};
    engine::Vec3 muzzleOffsetWhenFlipped{2.5f, 0.5f, 0.0f};
    float normalBeamLength = 34.0f;

private:
    struct Reflection {
        engine::Vec2 point;
        engine::Vec2 direction;
    };

    // Moves, stretches and turns the beam; where it ends on a mirror, the reflection.
    std::optional<Reflection> PlaceBeam(RobotTracker& tracker);
    void ShowReflection(RobotTracker& tracker, const Reflection& reflection);
    void RemoveReflection();
    // The beam's local scale for a beam that reaches `distance` (0: nothing reached).
    engine::Vec3 Stretch(float distance) const;
    bool BeamGone() const;

    engine::Ref<RobotTracker> tracker_;
    engine::Ref<engine::SceneObject> beam_;
    engine::Ref<engine::SceneObject> reflectedBeam_;
    float entryTime_ = 0.0f;
    float nextFlash_ = 0.0f;
    float angle_ = 0.0f;
    float target_ = 0.0f;
    float angleVelocity_ = 0.0f;
    uint32_t beamMask_ = 0;
};

} // namespace game
