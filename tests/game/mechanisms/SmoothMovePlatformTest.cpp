// The smooth-move platform in the platforms' test level: its default program that it cannot read, eased
// moves that land on their targets with the smoothing velocity carried on, turns of a platform mirrored
// about y, a platform that carries no riders, and the spinning wheel's fling of the real robot.

#include "MechanismLevel.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Quat.h"
#include "game/common/Utilities.h"
#include "game/mechanisms/SmoothMovePlatform.h"
#include "game/mechanisms/SmoothMovePlatformActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace game;
using engine::Vec2;
using engine::Vec3;
using game::test::MechanismLevel;
using A = SmoothMovePlatformActions;

namespace {

// Degrees between two orientations.
float Between(const engine::Quat& a, const engine::Quat& b) {
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(dot, 1.0f)) * engine::kDegreesPerRadian;
}

class SmoothMovePlatforms : public ::testing::Test {
protected:
    MechanismLevel level{"Platforms"};

    Vec3 At(const std::string& name) { return level.Object(name).GetTransform().Position(); }
    SmoothMovePlatform& Platform(const std::string& name) { return level.Get<SmoothMovePlatform>(name); }
};

TEST_F(SmoothMovePlatforms, TheDefaultProgramHoldsNoVerbOfItsOwnAndStandsStill) {
    SmoothMovePlatform& idle = Platform("Idle");
    const Vec3 start = At("Idle");
    level.Steps(1);
    EXPECT_EQ(idle.Program().currentAction, A::none);
    EXPECT_EQ(idle.Program().currentStep, 1);
    level.Seconds(10.0f);
    EXPECT_EQ(idle.Program().currentStep, 0) << "the second step, ten seconds later";
    level.Seconds(15.0f);
    EXPECT_EQ(At("Idle"), start);
}

TEST_F(SmoothMovePlatforms, AMoveEasesToItsPointAndLandsOnItAsItsTimeRunsOut) {
    // "move10:34:3,move20:34:3,wait10" from (0, 30).
    SmoothMovePlatform& mover = Platform("Mover");
    std::vector<float> xs;
    for (int i = 0; i < 150; ++i) {
        level.Steps(1);
        xs.push_back(At("Mover").x);
    }
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]);
    // Slow start, slow end: the middle third covers the most.
    EXPECT_GT(xs[99] - xs[49], xs[49]);
    EXPECT_GT(xs[99] - xs[49], 10.0f - xs[99]);
    EXPECT_EQ(At("Mover"), (Vec3{10.0f, 34.0f, 0.0f})) << "on the last physics step of the move";
    level.Steps(1);
    EXPECT_EQ(mover.Program().currentStep, 2);
    EXPECT_TRUE(mover.moving->IsPlaying());
    level.Steps(149);
    EXPECT_EQ(At("Mover"), (Vec3{20.0f, 34.0f, 0.0f}));
    level.Steps(1);
    EXPECT_EQ(mover.Program().currentAction, A::wait);
    EXPECT_FALSE(mover.moving->IsPlaying()) << "stopped when the wait came";
}

TEST_F(SmoothMovePlatforms, AMirroredPlatformTurnsSmoothlyWithoutFlippingAWholeTurn) {
    // Turned 180 about y in the scene; "rotate90:2" turns it to 90 about the depth axis.
    const engine::Transform& t = level.Object("Tilted").GetTransform();
    const engine::Quat start = t.Rotation();
    engine::Quat previous = start;
    float largestStep = 0.0f;
    for (int i = 0; i < 100; ++i) {
        level.Steps(1);
        largestStep = std::max(largestStep, Between(previous, t.Rotation()));
        previous = t.Rotation();
    }
    EXPECT_LT(largestStep, 5.0f);
    const engine::Quat expected = engine::Quat::Euler(Platform("Tilted").targetOrientation);
    EXPECT_LT(Between(t.Rotation(), expected), 0.01f);
    EXPECT_NEAR(Between(start, t.Rotation()), 90.0f, 0.01f);
}

TEST_F(SmoothMovePlatforms, APlatformThatCarriesNoRidersMovesFromUnderTheRobot) {
    // "wait1,move-18:10:2,wait10" from (-20, 10), dontMoveWithPlatform.
    level.Steps(1);
    level.PlaceRobot({-20.0f, 10.0f + 0.5f + 1.41f});
    level.Seconds(0.9f);
    EXPECT_EQ(level.Robot().Owner().Parent(), nullptr);
    EXPECT_FALSE(Platform("Stiff").playerInContact);
    const float x = level.RobotAt().x;
    level.Seconds(1.0f);
    EXPECT_GT(At("Stiff").x, -19.0f);
    EXPECT_NEAR(level.RobotAt().x, x, 0.05f) << "not carried along";
}

TEST_F(SmoothMovePlatforms, AtFullSpeedTheWheelThrowsTheRobotOffAndSetsDownItsRidersOnly) {
    // "accelerateanticlockwise,wait2". The robot is put just above the wheel, inside its area, and the
    // wheel brought near full speed: the next step reaches it, with the robot in the air.
    SmoothMovePlatform& wheel = Platform("SmoothWheel");
    engine::SceneObject& robot = level.Robot().Owner();
    level.Steps(1);
    level.PlaceRobot({160.0f, 8.0f + 2.5f + 1.41f + 1.0f});
    level.Steps(1);
    ASSERT_EQ(robot.Parent(), &wheel.Owner());
    const auto parts = [&] {
        std::vector<std::string> names;
        for (const auto& child : wheel.Owner().Children())
            if (child.get() != &robot) names.push_back(child->Name());
        return names;
    };
    const std::vector<std::string> ownParts = parts();
    ASSERT_EQ(ownParts.size(), 3u);
    wheel.angularVelocity = 999.0f;
    level.Body().SetVelocity({});
    const float rotation = level.Body().Rotation();
    level.log.Clear();
    level.Steps(1);
    // Set down at once (and taken aboard again while it still overlaps the area), with the speed of a
    // point 3.75 from the axis along its own horizontal, the other way.
    const Vec2 release = level.Body().Velocity() - level.Body().GravityAcceleration() * MechanismLevel::kStep;
    EXPECT_NEAR(release.Length(), 1000.0f * 23.565f / 360.0f, 0.05f);
    EXPECT_LT(engine::MathUtil::Angle(release, Utilities::RotVector({-1.0f, 0.0f}, rotation)), 25.0f);
    EXPECT_TRUE(level.log.Contains("QK: Angular velocity1000"));
    EXPECT_TRUE(wheel.pingOff->IsPlaying());
    EXPECT_EQ(parts(), ownParts) << "its own parts stay";
    level.Steps(1);
    EXPECT_EQ(wheel.Program().currentAction, A::wait) << "the next step follows";
}

} // namespace
