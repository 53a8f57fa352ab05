/*
 * Animates an effect through a scale factor that the caller owns and passes in on each call. Begin
 * must come first, since Grow and Shrink only add to that factor and to the depth.
 */
#include "game/common/AppearancePulse.h"

#include "engine/core/Transform.h"

namespace game {

namespace {
constexpr float kGrowRate = 5.0f;
constexpr float kGrowDepthSpeed = -2.5f; // toward the camera
constexpr float kShrinkRate = -5.0f;
constexpr float kShrinkDepthSpeed = 5.0f;
} // namespace

void AppearancePulse::Begin(engine::Transform& transform, float& scalingFactor) {
    scalingFactor = initialScale;
    transform.SetLocalScale({initialScale, initialScale, initialScale});
}

void AppearancePulse::Grow(engine::Transform& transform, float& scalingFactor, float dt) {
    Animate(transform, scalingFactor, kGrowRate * dt, kGrowDepthSpeed * dt);
}

void AppearancePulse::Shrink(engine::Transform& transform, float& scalingFactor, float dt) {
    Animate(transform, scalingFactor, kShrinkRate * dt, kShrinkDepthSpeed * dt);
}

void AppearancePulse::Animate(engine::Transform& transform, float& scalingFactor, float scaleChange,
                              float depthChange) {
    // Nothing is clamped, so the caller decides when a half ends. A second of Grow takes 0.05 to
    // 5.05 and z down by 2.5; a second of Shrink returns to 0.05 with z 2.5 above its start.
    scalingFactor += scaleChange;
    transform.SetLocalScale({scalingFactor, scalingFactor, scalingFactor});
    engine::Vec3 at = transform.Position();
    at.z += depthChange;
    transform.SetPosition(at);
}

} // namespace game
