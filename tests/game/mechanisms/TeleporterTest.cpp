// Teleporters in the machinery test scene: the real robot and a real crate go through a linked pair and
// come out two seconds later; the pair rests after a use, even with a timeout shorter than the transit.

#include "MechanismLevel.h"

#include "engine/data/CreateInstance.h"
#include "game/mechanisms/Teleporter.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Vec2;
using game::test::MechanismLevel;

namespace {

const Vec2 kGate{-30.0f, 40.0f};
const Vec2 kFarGate{60.0f, 40.0f};

void ExpectAt(Vec2 actual, Vec2 expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.x << "," << actual.y;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.x << "," << actual.y;
}

TEST(Teleporter, TheRobotWaitsAtTheFarEndAndComesOutWithItsVelocityNotToBeSentBack) {
    for (const float timeout : {5.0f, 1.0f}) {
        SCOPED_TRACE(timeout);
        MechanismLevel level("Machinery");
        level.Get<Teleporter>("Gate").teleportTimeout = timeout;
        level.Steps(2);
        engine::SceneObject& robot = level.Robot().Owner();
        const Vec2 entered{3.0f, 2.0f};
        // What one step of fall does to it, measured in the open air.
        level.PlaceRobot({0.0f, 30.0f});
        level.Body().SetVelocity(entered);
        level.Steps(1);
        const Vec2 fallPerStep = level.Body().Velocity() - entered;
        level.PlaceRobot(kGate);
        level.Body().SetVelocity(entered);
        for (int i = 0; i < 10 && robot.ActiveSelf(); ++i) level.Steps(1);
        ASSERT_FALSE(robot.ActiveSelf());
        const float departed = level.Now();
        // Hidden where it will come out, so that the view is already there.
        ExpectAt(level.RobotAt(), kFarGate);
        ExpectAt(robot.GetTransform().Position().xy(), kFarGate);
        EXPECT_FLOAT_EQ(level.Get<Teleporter>("FarGate").timeWhenTeleportNextActive,
                        departed + std::max(timeout, 2.02f));

        while (!robot.ActiveSelf() && level.Now() < departed + 3.0f) level.Steps(1);
        EXPECT_NEAR(level.Now() - departed, 2.0f, 0.03f);
        ExpectAt(level.RobotAt(), kFarGate, 0.1f);
        // It kept its velocity, less the one step of fall that has passed in the open.
        ExpectAt(level.Body().Velocity(), entered + fallPerStep, 0.05f);
        // It came out inside the far end, which does not send it back.
        level.Seconds(0.5f);
        EXPECT_TRUE(robot.ActiveSelf());
        EXPECT_GT(level.RobotAt().x, kFarGate.x);
    }
}

TEST(Teleporter, ACrateIsParkedOutOfTheLevelDuringTheTransit) {
    MechanismLevel level("Machinery");
    level.Steps(2);
    engine::SceneObject* crate = engine::CreateInstance(*level.world.ActiveScene(), "ShootableCrate", nullptr,
                                                        {kGate.x, kGate.y, 0.0f}, engine::Quat::Identity());
    auto* body = crate->Find<engine::Body2D>();
    for (int i = 0; i < 10 && crate->ActiveSelf(); ++i) level.Steps(1);
    ASSERT_FALSE(crate->ActiveSelf());
    const float departed = level.Now();
    level.Seconds(1.9f);
    EXPECT_FALSE(crate->ActiveSelf());
    ExpectAt(body->Position(), {-999.0f, -999.0f});
    ExpectAt(crate->GetTransform().Position().xy(), {-999.0f, -999.0f});
    while (!crate->ActiveSelf() && level.Now() < departed + 3.0f) level.Steps(1);
    EXPECT_NEAR(level.Now() - departed, 2.0f, 0.03f);
    ExpectAt(body->Position(), kFarGate, 0.1f);
}

TEST(Teleporter, OneWithoutItsPartnerIsNotUsed) {
    MechanismLevel level("Machinery");
    level.Steps(2);
    level.PlaceRobot({-50.0f, 40.0f});
    level.Seconds(0.3f);
    EXPECT_TRUE(level.Robot().Owner().ActiveSelf());
    EXPECT_NEAR(level.RobotAt().x, -50.0f, 0.1f);
}

} // namespace
