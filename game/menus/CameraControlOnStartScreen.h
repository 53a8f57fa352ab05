#pragma once
// The start screen's camera intro over the live scene: held sideways at the start for 3 seconds, turned
// upright over the next 2 while it follows the robot from close by, and after 19.25 seconds (or as soon
// as the robot drops below height 45) glided to the final framing with the whole scene in view; the
// intro sound on this object plays half a second after that time.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

namespace engine {
class Camera;
}

namespace game {

class InputControl;

class CameraControlOnStartScreen final : public engine::Component {
public:
    static constexpr float turnFrom = 3.0f;
    static constexpr float turnUntil = 5.0f;
    static constexpr float glideFrom = 19.25f;
    static constexpr float soundFrom = 19.75f;
    // Once the robot is below this height the intro has nothing more to follow.
    static constexpr float robotLowestFollowed = 45.0f;
    static constexpr float followDepth = -15.0f;
    static constexpr float finalX = -361.0f;
    static constexpr float finalY = 60.0f;

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::SceneObject> robot;
    engine::Ref<InputControl> inputController;
    float smoothTime = 0.1f;
    engine::Vec3 cameraInitialTarget{-470.0f, 60.0f, -15.0f};
    engine::Vec3 cameraInitialRotation{0.0f, 0.0f, 90.0f};
    engine::Vec3 camTargetRotation{0.0f, 0.0f, 0.0f};
    engine::Vec3 ultimateCameraTarget;
    engine::Vec3 _rotVelocity;
    engine::Vec3 _moveVelocity;
    float startedAt = 0.0f;
    bool playedZarboSound = false;

private:
    void MoveToward(engine::Vec3 target);
    void TurnUpright();
};

} // namespace game
