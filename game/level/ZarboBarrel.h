#pragma once
// The robot's gun barrel: points along each shot for 0.75 s, then swings back to rest at 1° a frame.

#include "engine/core/Component.h"

namespace game {

class ZarboBarrel final : public engine::Component {
public:
    static constexpr float aimedFor = 0.75f;
    static constexpr float swingPerFrame = 1.0f;

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    // `angle` is in world degrees; the barrel turns with the robot, so it is kept relative to it.
    void SetRotation(float angle);

    // Relative to the robot, counterclockwise.
    float barrelRotation = 0.0f;
    float moveAfter = 0.0f;

private:
    void ApplyRotation();
};

} // namespace game
