// The barrel among the robot's children: kept relative to the robot, aimed along each shot for 0.75 s,
// then swinging back at 1° a frame.

#include "ShotsWorld.h"
#include "engine/core/MathUtil.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::testing;

namespace {

TEST(ZarboBarrelTest, TheAngleIsKeptRelativeToTheRobotWithinAHalfTurnEitherWay) {
    struct Case {
        float robotRotation;
        float angle;
        float barrel;
    };
    for (const Case c :
         {Case{0.0f, -180.0f, -180.0f}, Case{30.0f, 90.0f, 60.0f}, Case{0.0f, 270.0f, -90.0f}}) {
        SCOPED_TRACE(std::to_string(c.robotRotation) + " " + std::to_string(c.angle));
        ShotsWorld w;
        w.Robot({0.0f, 0.0f}, engine::Body2D::Type::Kinematic, false);
        w.robot->GetTransform().SetLocalAngles({0.0f, 0.0f, c.robotRotation});
        w.barrel->SetRotation(c.angle);
        EXPECT_NEAR(w.barrel->barrelRotation, c.barrel, 1e-3f);
        EXPECT_NEAR(engine::MathUtil::DeltaAngle(w.barrel->GetTransform().LocalAngles().z, c.barrel), 0.0f,
                    1e-3f);
    }
}

TEST(ZarboBarrelTest,
     ShotsHalfASecondApartKeepItAimedAndTheSwingBackStartsThreeQuartersOfASecondAfterTheLast) {
    ShotsWorld w;
    w.Robot({0.0f, 0.0f}, engine::Body2D::Type::Kinematic, false);
    w.Controller();
    w.Run(0.2f);
    // A bolt to the right turns 180° from the bolt's axis; the barrel is a quarter turn behind it.
    w.Fire({20.0f, -0.25f});
    EXPECT_NEAR(w.barrel->barrelRotation, 90.0f, 1e-3f);
    w.Run(0.5f);
    EXPECT_NEAR(w.barrel->barrelRotation, 90.0f, 1e-3f);
    w.Fire({20.0f, -0.25f});
    EXPECT_EQ(w.controller->levelStats.shotsFiredByPlayer, 2);
    w.Run(0.74f);
    EXPECT_NEAR(w.barrel->barrelRotation, 90.0f, 1e-3f);
    // 1° in each of the five frames from 0.76 s on.
    w.Run(0.1f);
    EXPECT_NEAR(w.barrel->barrelRotation, 85.0f, 1e-3f);
    w.Run(2.0f);
    EXPECT_EQ(w.barrel->barrelRotation, 0.0f);
}

} // namespace
