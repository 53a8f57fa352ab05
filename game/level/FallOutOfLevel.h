#pragma once
// Nothing falls for ever: an enemy or other shootable that drops more than 50 units below the lowest
// point of the level's framing bounds (the robot's start and the "corner" objects, as the camera framing
// finds them) is destroyed as if killed, without a kill counted, so the enemy host rebuilds it; the robot
// falling that far fails the level. It sits beside SceneController and InputControl.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class InputControl;
class SceneController;

class FallOutOfLevel final : public engine::Component {
public:
    static constexpr float fallBelowBounds = 50.0f;

    void BeforeFirstFrame() override;
    void PhysicsStep() override;
    void Fields(engine::FieldVisitor& v) override;

    // The height below which things are gone, set before the first frame.
    float levelFloor = 0.0f;

private:
    void CatchRobot();
    void CatchShootables();

    engine::Ref<SceneController> sceneControl_;
    bool measured_ = false;
};

} // namespace game
