#pragma once
// The robot's arrival: for the first two seconds of a level the robot is hidden, silent and unable to
// move or fire while this effect grows and comes forward at its start; at 2 s the robot is shown where it
// started, and the effect shrinks away until it is gone at 3 s.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "game/common/AppearancePulse.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class PlayerControl;

class ZarboAppears final : public engine::Component {
public:
    static constexpr float initialScale = AppearancePulse::initialScale;

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    float startTime = 0.0f;
    float scalingFactor = initialScale;
    // Emptied once the robot has been shown.
    engine::Ref<PlayerControl> zarbo;
    engine::Vec3 zarboStartPosition;
    engine::Ref<engine::SpriteRenderer> zarboSparks;
    engine::Ref<engine::SpriteRenderer> zarboBarrel;

private:
    void HideRobot();
    void Grow();
    void ShowRobot();
    void Shrink();
    void SetRobotShown(bool shown);
};

} // namespace game
