#pragma once
// Runs the animators in the frame's animation phase (after the timed sequences): each active, enabled and
// started animator is updated once by the frame's scaled length. AnimationControllers made during the phase,
// by state hooks, start with the next frame.

#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

class AnimationController;

class AnimationSystem final : public WorldSystem {
public:
    static constexpr SystemOrder kOrder = SystemOrder::Animation;
    explicit AnimationSystem(World& world) : world_(world) {}

    void Add(AnimationController& animator);
    void Animate() override;

private:
    World& world_;
    std::vector<Ref<AnimationController>> animators_; // creation order; destroyed ones read empty
};

} // namespace engine
