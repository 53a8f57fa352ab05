#pragma once
// The pulse of the appearance effects (the robot's arrival and a rebuilt enemy's mark): from a speck, a
// second of growth coming toward the camera, then a second of shrinking going back past where it began.

namespace engine {
class Transform;
}

namespace game {

class AppearancePulse {
public:
    static constexpr float initialScale = 0.05f;

    // The speck it starts as.
    static void Begin(engine::Transform& transform, float& scalingFactor);
    // One frame of `dt` seconds of either half.
    static void Grow(engine::Transform& transform, float& scalingFactor, float dt);
    static void Shrink(engine::Transform& transform, float& scalingFactor, float dt);

private:
    static void Animate(engine::Transform& transform, float& scalingFactor, float scaleChange,
                        float depthChange);
};

} // namespace game
