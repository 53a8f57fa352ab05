// Cog machinery in its test level (tests/fixtures/mechanisms/Cogs.json): the driver eases the cogs up to
// speed, turns the small cogs twice as fast the other way, slides the racks with them and turns the
// whole machine round gently after its travel, for ever and without drift. The real robot and a real
// scorpion ride its racks through the reversal; the robot is let go as soon as it stops standing on
// one, and only by the carrier that carries it (it starts against a post that carries riders too, whose
// contacts are reported after the rack's).

#include "MechanismLevel.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/MathUtil.h"
#include "game/enemies/EnemyScorpion.h"
#include "game/mechanisms/CogShifter.h"
#include "game/mechanisms/CogShifterLevel10.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace game;
using engine::Vec3;
using game::test::MechanismLevel;

namespace {

// Angles compared about the circle.
float Apart(float a, double b) {
    return std::fabs(engine::MathUtil::DeltaAngle(a, static_cast<float>(std::fmod(b, 360.0))));
}

struct Machine {
    MechanismLevel level{"Cogs"};
    CogShifter& shifter = level.Get<CogShifter>("Shifter");
    engine::SceneObject& wheel = level.Object("Wheel");
    engine::SceneObject& pinion = level.Object("Pinion");
    engine::SceneObject& rack = level.Object("Rack");
    engine::SceneObject& lift = level.Object("Lift");
    engine::SceneObject& shuttle = level.Object("Shuttle");

    Vec3 At(engine::SceneObject& o) { return o.GetTransform().Position(); }
    // Steps until the sweep turns round (at most `limit` steps); false if it did not.
    bool UntilReversal(int limit = 5000) {
        const bool was = shifter.Sweep().goingForwards;
        for (int i = 0; i < limit; ++i) {
            level.Steps(1);
            if (shifter.Sweep().goingForwards != was) return true;
        }
        return false;
    }
};

TEST(CogMachinery, EasesUpTurnsCogsAndRacksTogetherAndTurnsRoundGentlyAfterItsTravel) {
    Machine m;
    const Vec3 rack0 = m.At(m.rack), lift0 = m.At(m.lift), shuttle0 = m.At(m.shuttle);
    const auto& sweep = m.shifter.Sweep();
    auto* sound = m.shifter.cogMotionSound.Get();
    ASSERT_NE(sound, nullptr);

    // From rest to full speed in a few seconds, the sound's pitch with it, never a jump.
    float last = 0.0f;
    double travel = 0.0;
    for (int i = 0; i < 400; ++i) {
        m.level.Steps(1);
        if (i == 0) {
            EXPECT_TRUE(sound->IsPlaying()) << "the grind loops from the start";
        }
        EXPECT_LT(std::fabs(sweep.previousAngleChange - last), 0.002f) << "step " << i;
        last = sweep.previousAngleChange;
        travel += sweep.previousLinearChange;
    }
    EXPECT_NEAR(sweep.previousAngleChange, 0.1f, 0.001f);
    EXPECT_NEAR(sound->Pitch(), 1.0f, 0.01f);
    // Large cog from its 15 degrees, small cog twice as fast the other way, racks by the arc at radius 40.
    EXPECT_LT(Apart(m.wheel.GetTransform().Angles().z, 15.0 + sweep.Turn()), 1e-3f);
    EXPECT_LT(Apart(m.pinion.GetTransform().Angles().z, -2.0 * sweep.Turn()), 1e-3f);
    EXPECT_NEAR(travel, sweep.Turn() * CogSweep::travelPerDegree, 1e-6);
    EXPECT_NEAR(m.At(m.rack).x, rack0.x - travel, 1e-3);
    EXPECT_NEAR(m.At(m.shuttle).x, shuttle0.x + travel, 1e-3);
    EXPECT_NEAR(m.At(m.lift).y, lift0.y + travel, 1e-3);
    EXPECT_EQ(m.At(m.rack).y, rack0.y);
    EXPECT_EQ(m.At(m.lift).x, lift0.x);

    // The first sweep ends after 28 pi of rack travel, about 126 degrees of the large cog.
    ASSERT_TRUE(m.UntilReversal());
    EXPECT_NEAR(m.At(m.rack).x, rack0.x - CogSweep::sweepLength, 0.1);
    EXPECT_NEAR(sweep.Turn(), 126.0, 0.2);
    // Then it slows, stops and comes back, without a jump.
    last = sweep.previousAngleChange;
    bool stopped = false;
    for (int i = 0; i < 600; ++i) {
        m.level.Steps(1);
        EXPECT_LT(std::fabs(sweep.previousAngleChange - last), 0.002f) << "step " << i;
        last = sweep.previousAngleChange;
        stopped = stopped || last <= 0.0f;
    }
    EXPECT_TRUE(stopped);
    EXPECT_NEAR(sweep.previousAngleChange, -0.1f, 0.001f);
    EXPECT_GT(m.At(m.rack).x, rack0.x - CogSweep::sweepLength) << "on its way back";
}

TEST(CogMachinery, ComesBackToTheSamePlacesSweepAfterSweep) {
    Machine m;
    // The first sweep starts from rest; every later pair of sweeps is the same round trip.
    ASSERT_TRUE(m.UntilReversal());
    ASSERT_TRUE(m.UntilReversal());
    const Vec3 rack = m.At(m.rack), lift = m.At(m.lift);
    const float wheel = m.wheel.GetTransform().Angles().z, pinion = m.pinion.GetTransform().Angles().z;
    for (int trip = 0; trip < 4; ++trip) {
        SCOPED_TRACE(trip);
        ASSERT_TRUE(m.UntilReversal());
        ASSERT_TRUE(m.UntilReversal());
        EXPECT_NEAR(m.At(m.rack).x, rack.x, 1e-3f);
        EXPECT_NEAR(m.At(m.lift).y, lift.y, 1e-3f);
        EXPECT_LT(Apart(m.wheel.GetTransform().Angles().z, wheel), 1e-3f);
        EXPECT_LT(Apart(m.pinion.GetTransform().Angles().z, pinion), 1e-3f);
    }
}

TEST(CogMachinery, TheRobotRidesARackThroughTheReversalAndIsLetGoWhenItStopsStandingOnIt) {
    Machine m;
    PlayerControl& robot = m.level.Robot();
    engine::SceneObject& zarbo = robot.Owner();
    m.level.Steps(5);
    ASSERT_EQ(zarbo.Parent(), &m.rack);
    // It starts against the post, which carries riders too: leaving that never drops it off the rack.
    const float seat = m.At(zarbo).x - m.At(m.rack).x;
    ASSERT_TRUE(m.UntilReversal());
    m.level.Seconds(5.0f);
    EXPECT_EQ(zarbo.Parent(), &m.rack);
    EXPECT_LT(m.At(m.rack).x, -50.0f) << "it went a long way";
    EXPECT_NEAR(m.At(zarbo).x - m.At(m.rack).x, seat, 1.0f) << "where it sat";
    EXPECT_NEAR(zarbo.GetTransform().LossyScale().x, 1.0f, 1e-4f);

    // Off with a jump: free from the first step in which it stands on nothing, back on the floor later.
    robot.TriggerJump();
    bool inAir = false;
    for (int i = 0; i < 100; ++i) {
        m.level.Steps(1);
        if (robot.WhatIsRobotSittingOn()) continue;
        inAir = true;
        EXPECT_EQ(zarbo.Parent(), nullptr) << "step " << i;
    }
    EXPECT_TRUE(inAir);
    EXPECT_EQ(zarbo.GetTransform().LocalScale(), (Vec3{1.0f, 1.0f, 1.0f}));
}

TEST(CogMachinery, ARealScorpionRidesARackAwakeAndKnowsItIsOnAMovingPlatform) {
    Machine m;
    engine::SceneObject& passenger = m.level.Object("Passenger");
    auto& scorpion = *passenger.Find<EnemyScorpion>();
    auto onMovingPlatform = [&] { return scorpion.animation->GetBool("onMovingPlatform"); };
    m.level.Seconds(1.0f);
    ASSERT_EQ(passenger.Parent(), &m.shuttle);
    EXPECT_TRUE(onMovingPlatform());
    EXPECT_FALSE(scorpion.canBeDisabledWhenOutOfRange);
    const float seat = m.At(passenger).x - m.At(m.shuttle).x;
    ASSERT_TRUE(m.UntilReversal());
    m.level.Seconds(5.0f);
    ASSERT_EQ(passenger.Parent(), &m.shuttle);
    EXPECT_TRUE(onMovingPlatform());
    EXPECT_GT(m.At(m.shuttle).x, 50.0f);
    EXPECT_NEAR(m.At(passenger).x - m.At(m.shuttle).x, seat, 1.0f);
    // At its own size on a rack half as wide again.
    EXPECT_NEAR(std::fabs(passenger.GetTransform().LossyScale().x), 1.0f, 1e-4f);

    auto& body = *passenger.Find<engine::Body2D>();
    body.SetPosition({150.0f, 1.0f});
    body.SetVelocity({});
    m.level.Steps(2);
    EXPECT_EQ(passenger.Parent(), nullptr);
    EXPECT_FALSE(onMovingPlatform());
    EXPECT_NEAR(std::fabs(passenger.GetTransform().LocalScale().x), 1.0f, 1e-4f);
}

TEST(CogMachinery, TheOneLargeCogMachineTurnsItsSevenSmallCogsInTwoSetsAndSkipsEmptyParts) {
    MechanismLevel level("CogsLevel10");
    auto& shifter = level.Get<CogShifterLevel10>("Shifter");
    level.Seconds(10.0f);
    const double turn = shifter.Sweep().Turn();
    ASSERT_GT(turn, 20.0);
    struct Expected {
        const char* cog;
        double angle;
    };
    // The first small cog starts at 30 degrees, the second at 0: the odd ones stand as the first, the even
    // ones as the second, whatever their own start.
    const Expected cases[] = {
        {"Big", 10.0 + turn},          {"Small1", 30.0 - 2.0 * turn}, {"Small2", 2.0 * turn},
        {"Small3", 30.0 - 2.0 * turn}, {"Small4", 2.0 * turn},        {"Small6", 2.0 * turn},
        {"Small7", 30.0 - 2.0 * turn},
    };
    for (const Expected& c : cases)
        EXPECT_LT(Apart(level.Object(c.cog).GetTransform().Angles().z, c.angle), 1e-3f) << c.cog;
    // smallCog5 was left empty; the cog that might have been it stands still.
    EXPECT_LT(Apart(level.Object("Spare").GetTransform().Angles().z, 45.0), 1e-4f);
}

} // namespace
