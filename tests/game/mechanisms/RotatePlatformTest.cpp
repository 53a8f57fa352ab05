// The rotate platform in a small level (tests/fixtures/mechanisms/Platforms.json): sliding by its
// default program, switched off from outside and by its own step, turning from its start rotation, and
// the spinning wheel, ridden by the real robot with a magnet until it flings the robot off, with the
// camera on the wheel meanwhile.

#include "MechanismLevel.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "game/common/PickupTypes.h"
#include "game/common/Utilities.h"
#include "game/input/InputControl.h"
#include "game/mechanisms/RotatePlatform.h"
#include "game/mechanisms/RotatePlatformActions.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Vec2;
using engine::Vec3;
using game::test::MechanismLevel;
using A = RotatePlatformActions;

namespace {

class RotatePlatforms : public ::testing::Test {
protected:
    MechanismLevel level{"Platforms"};

    Vec3 At(const std::string& name) { return level.Object(name).GetTransform().Position(); }
    RotatePlatform& Platform(const std::string& name) { return level.Get<RotatePlatform>(name); }
    InputControl& Camera() { return level.Get<InputControl>("controller"); }
    Vec2 CameraAt() { return Camera().mainCam->GetTransform().Position().xy(); }

    // The robot, with the magnet, on top of the wheel, and the steps until it has been flung and has
    // left: the wheel's speed when it left and the robot's velocity before and after that step.
    struct Ride {
        int stepsAboard = 0;
        float speedAtExit = 0.0f;
        Vec2 velocityBefore;
        Vec2 velocityAfter;
        float rotationBefore = 0.0f;
        bool cameraOnWheelThroughout = true;
    };
    Ride RideTheWheel() {
        level.Steps(1);
        SceneController& controller = level.Controller();
        controller.AttemptPickup(static_cast<int>(PickupTypes::magnet));
        controller.AttemptPickup(static_cast<int>(PickupTypes::magnet));
        level.PlaceRobot({90.0f, 8.0f + 2.5f + 1.41f});
        RotatePlatform& wheel = Platform("Wheel");
        engine::SceneObject& robot = level.Robot().Owner();
        Ride ride;
        for (int i = 0; i < 1500 && robot.Parent() != &wheel.Owner(); ++i) level.Steps(1);
        for (int i = 0; i < 1500 && robot.Parent() == &wheel.Owner(); ++i) {
            ride.velocityBefore = level.Body().Velocity();
            ride.rotationBefore = level.Body().Rotation();
            ride.speedAtExit = wheel.angularVelocity;
            level.Steps(1);
            ++ride.stepsAboard;
            const bool onWheel = Camera().objectCameraAimingFor.Get() == &wheel.Owner();
            ride.cameraOnWheelThroughout =
                ride.cameraOnWheelThroughout && (onWheel || robot.Parent() == nullptr);
        }
        ride.velocityAfter = level.Body().Velocity();
        return ride;
    }
};

TEST_F(RotatePlatforms, TheDefaultProgramSlidesUpTenUnitsInFiveSecondsAndBackForEver) {
    const float y0 = At("Lift").y;
    std::vector<float> heights;
    for (int i = 0; i < 4; ++i) {
        level.Seconds(5.0f);
        heights.push_back(At("Lift").y - y0);
    }
    for (size_t i = 0; i < heights.size(); ++i)
        EXPECT_NEAR(heights[i], i % 2 == 0 ? 10.0f : 0.0f, 1e-3f) << i;
    EXPECT_FLOAT_EQ(At("Lift").x, -20.0f);
}

TEST_F(RotatePlatforms, SwitchedOffItHoldsItsStepAndItsOwnSwitchoffRestartsTheProgram) {
    // "up1,switchoff,down1" with its flag off from the start.
    RotatePlatform& parked = Platform("Parked");
    const float y0 = At("Parked").y;
    level.Seconds(2.0f);
    EXPECT_FLOAT_EQ(At("Parked").y, y0);
    EXPECT_EQ(parked.Program().currentStep, 0);
    EXPECT_FLOAT_EQ(parked.Program().timeLeftOnThisStep, 0.0f);

    level.Get<SwitchableObject>("Parked").SwitchOn();
    level.Seconds(1.0f);
    EXPECT_NEAR(At("Parked").y, y0 + 2.0f, 1e-4f);
    level.Steps(1); // loads and carries out the switchoff at once
    EXPECT_FALSE(level.On("Parked"));
    EXPECT_EQ(parked.Program().currentStep, 0);
    EXPECT_EQ(parked.Program().currentAction, A::switchoff);
    level.Seconds(1.0f);
    EXPECT_NEAR(At("Parked").y, y0 + 2.0f, 1e-4f) << "the down step never came";

    level.Get<SwitchableObject>("Parked").SwitchOn();
    level.Seconds(0.5f);
    EXPECT_NEAR(At("Parked").y, y0 + 3.0f, 1e-4f) << "it went up again, from step 0";
}

TEST_F(RotatePlatforms, TurningStepsAddToTheStartRotation) {
    // 10 degrees at the start, 5 degrees a second for 3 s each way.
    RotatePlatform& turner = Platform("Turner");
    level.Seconds(3.0f);
    EXPECT_NEAR(turner.startRotation, 10.0f, 1e-4f);
    EXPECT_NEAR(turner.angle, 15.0f, 1e-3f);
    EXPECT_NEAR(level.Object("Turner").GetTransform().LocalAngles().z, 25.0f, 1e-3f);
    level.Seconds(3.0f);
    EXPECT_NEAR(level.Object("Turner").GetTransform().LocalAngles().z, 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(At("Turner").x, 60.0f);
}

TEST_F(RotatePlatforms, ASpinningStepWithoutTheRobotOnlySlowsTheWheel) {
    RotatePlatform& wheel = Platform("Wheel");
    level.Steps(1);
    ASSERT_EQ(wheel.Program().currentAction, A::accelerateclockwise);
    wheel.angularVelocity = 500.0f;
    level.Steps(10);
    EXPECT_FLOAT_EQ(wheel.angularVelocity, 300.0f);
    level.Steps(20);
    EXPECT_FLOAT_EQ(wheel.angularVelocity, 0.0f);
    const float angle = wheel.angle;
    level.Seconds(10.0f);
    EXPECT_FLOAT_EQ(wheel.angle, angle);
    EXPECT_EQ(wheel.Program().currentAction, A::accelerateclockwise);
    EXPECT_NEAR(wheel.Program().timeLeftOnThisStep, 1000.0f - 10.62f, 0.05f);
}

TEST_F(RotatePlatforms, TheWheelSpinsUpWhileTheRobotRidesAndFlingsItAtFullSpeed) {
    RotatePlatform& wheel = Platform("Wheel");
    const Ride ride = RideTheWheel();
    // 1000 physics steps aboard bring it to 1000 degrees a second; a few more until the robot is off.
    EXPECT_GE(ride.stepsAboard, 1000);
    EXPECT_LT(ride.stepsAboard, 1030);
    EXPECT_FLOAT_EQ(ride.speedAtExit, 1000.0f);
    EXPECT_TRUE(ride.cameraOnWheelThroughout);
    EXPECT_TRUE(wheel.pingOff->IsPlaying());
    EXPECT_FALSE(wheel.playerInContact);
    // Leaving, it gets the speed of a point 3.75 from the axis along its own horizontal.
    const Vec2 gravity = level.Body().GravityAcceleration() * MechanismLevel::kStep;
    const Vec2 release = ride.velocityAfter - ride.velocityBefore - gravity;
    EXPECT_NEAR(release.Length(), 1000.0f * 23.565f / 360.0f, 0.05f);
    EXPECT_NEAR(engine::MathUtil::Angle(release, Utilities::RotVector({1.0f, 0.0f}, ride.rotationBefore)),
                0.0f, 25.0f);
    // The program moves on, and the camera goes back to the robot.
    level.Steps(1);
    EXPECT_EQ(wheel.Program().currentAction, A::wait);
    EXPECT_EQ(Camera().objectCameraAimingFor.Get(), &level.Robot().Owner());
    level.Seconds(3.0f);
    EXPECT_LT((CameraAt() - level.RobotAt()).Length(), 2.0f);
}

TEST_F(RotatePlatforms, TheCameraGoesBackToTheRobotWhenTheWheelItFollowsGoes) {
    struct Case {
        const char* name;
        std::function<void(MechanismLevel&, engine::SceneObject&)> remove;
    };
    const Case cases[] = {
        {"destroyed", [](MechanismLevel& l, engine::SceneObject& wheel) { l.world.Destroy(&wheel); }},
        {"deactivated", [](MechanismLevel&, engine::SceneObject& wheel) { wheel.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MechanismLevel l("Platforms");
        l.Steps(1);
        l.Get<SceneController>("controller").AttemptPickup(static_cast<int>(PickupTypes::magnet));
        l.PlaceRobot({90.0f, 8.0f + 2.5f + 1.41f});
        l.Seconds(3.0f);
        engine::SceneObject& wheel = l.Object("Wheel");
        InputControl& camera = l.Get<InputControl>("controller");
        ASSERT_EQ(camera.objectCameraAimingFor.Get(), &wheel);
        c.remove(l, wheel);
        l.Steps(1);
        engine::SceneObject& robot = l.Robot().Owner();
        EXPECT_EQ(robot.Parent(), nullptr);
        EXPECT_TRUE(robot.ActiveInHierarchy());
        EXPECT_EQ(camera.objectCameraAimingFor.Get(), &robot);
        l.Seconds(3.0f);
        EXPECT_LT((camera.mainCam->GetTransform().Position().xy() - l.RobotAt()).Length(), 2.0f);
    }
}

TEST_F(RotatePlatforms, ACameraAimThatGoesAwayGivesTheRobotBack) {
    // Whatever the camera followed, once destroyed it follows the robot again instead of freezing.
    level.Seconds(1.0f);
    engine::SceneObject& lift = level.Object("Lift");
    Camera().objectCameraAimingFor = &lift;
    level.Seconds(1.0f);
    level.world.Destroy(&lift);
    level.Seconds(3.0f);
    EXPECT_EQ(Camera().objectCameraAimingFor.Get(), &level.Robot().Owner());
    EXPECT_LT((CameraAt() - level.RobotAt()).Length(), 1.0f);
}

} // namespace
