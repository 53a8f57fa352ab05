// The rings of tests/fixtures/mechanisms/Rings.json: the program turns the ring and moves its pieces in
// and out (through the centre to the far side), pauses while the ring is switched off, and reads whole
// seconds only. The real robot rides a piece while the ring turns and draws in, and a robot in the areas
// of several pieces at once is never dropped by one it no longer rides.

#include "MechanismLevel.h"
#include "engine/core/MathUtil.h"

#include "game/mechanisms/CirclePlatformElement.h"
#include "game/mechanisms/CircularPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace game;
using engine::Vec2;
using engine::Vec3;
using game::test::MechanismLevel;

namespace {

// Every piece where the ring's state says, by the arc geometry, and turned by -θ.
void ExpectPiecesAt(const CircularPlatform& ring, float firstAngle, float radius) {
    EXPECT_NEAR(ring.angleOfFirstSegment, firstAngle, 0.01f);
    EXPECT_NEAR(ring.bridgeRadius, radius, 0.01f);
    const Vec3 centre = ring.GetTransform().Position();
    for (size_t i = 0; i < ring._bridgeSegments.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Transform& piece = ring._bridgeSegments[i]->GetTransform();
        const float theta = firstAngle + static_cast<float>(i) * ring.segmentSpacing;
        EXPECT_NEAR(piece.Position().x, centre.x + radius * std::sin(theta * engine::kRadiansPerDegree),
                    0.02f);
        EXPECT_NEAR(piece.Position().y, centre.y + radius * std::cos(theta * engine::kRadiansPerDegree),
                    0.02f);
        EXPECT_FLOAT_EQ(piece.Position().z, 0.0f);
        EXPECT_NEAR(std::remainder(piece.Angles().z + theta, 360.0f), 0.0f, 0.01f);
    }
}

TEST(CircularPlatform, TheDefaultProgramTurnsBothWaysThenCarriesThePiecesThroughTheCentreAndBack) {
    MechanismLevel level("Rings");
    level.Steps(1);
    const auto& ring = level.Get<CircularPlatform>("Defaults");
    ASSERT_EQ(ring._bridgeSegments.size(), 3u);
    // Each check comes on the last frame of a step (or halfway through one).
    struct Phase {
        float until;
        float firstAngle;
        float radius;
    };
    const Phase phases[] = {
        {18.0f, -200.0f, 30.0f}, // "clockwise18": 180 degrees the way of falling θ
        {36.0f, -20.0f, 30.0f},  // "anticlockwise18": back
        {42.0f, -20.0f, 0.0f},   // "inwards12" halfway: all at the centre
        {48.0f, -20.0f, -30.0f}, // through it to the far side
        {60.0f, -20.0f, 30.0f},  // "outwards12": back out
        {78.0f, -200.0f, 30.0f}, // and round again
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.until);
        level.Seconds(phase.until - level.Now());
        ExpectPiecesAt(ring, phase.firstAngle, phase.radius);
    }
}

TEST(CircularPlatform, SwitchedOffTheRingPausesWithItsStepsTimeKept) {
    MechanismLevel level("Rings");
    level.Steps(1);
    auto& ring = level.Get<CircularPlatform>("Defaults");
    level.Seconds(5.0f);
    auto& flag = level.Get<SwitchableObject>("Defaults");
    flag.SwitchOff();
    const float angle = ring.angleOfFirstSegment;
    const float timeLeft = ring.Program().timeLeftOnThisStep;
    level.Seconds(10.0f);
    EXPECT_EQ(ring.angleOfFirstSegment, angle);
    EXPECT_EQ(ring.Program().timeLeftOnThisStep, timeLeft);
    flag.SwitchOn();
    level.Seconds(timeLeft);
    EXPECT_NEAR(ring.angleOfFirstSegment, -200.0f, 0.05f) << "resumed where it was";
}

TEST(CircularPlatform, AFractionOfASecondCountsAsNoTimeAndActsForOneFrame) {
    MechanismLevel level("Rings");
    level.Steps(3);
    const auto& ring = level.Get<CircularPlatform>("Fraction");
    EXPECT_NEAR(ring.angleOfFirstSegment, -20.0f - 10.0f * MechanismLevel::kStep, 1e-4f);
    EXPECT_EQ(ring.CurrentAction(), CircularPlatform::Actions::wait);
}

engine::SceneObject* Carrier(MechanismLevel& level) {
    engine::SceneObject* parent = level.Robot().Owner().Parent();
    return parent && parent->Find<CirclePlatformElement>() ? parent : nullptr;
}

// Dropped on the middle piece of a ring, whose pieces stand at -3, 0 and 3 degrees.
void DropOnTop(MechanismLevel& level, const std::string& ring) {
    const Vec3 centre = level.Object(ring).GetTransform().Position();
    level.PlaceRobot({centre.x, centre.y + 30.0f + 0.3f + 1.5f});
    level.Seconds(0.5f);
}

TEST(CircularPlatform, TheRobotRidesAPieceWhileTheRingTurnsAndDrawsIn) {
    MechanismLevel level("Rings");
    level.Steps(1);
    DropOnTop(level, "Carousel");
    engine::SceneObject* carrier = Carrier(level);
    ASSERT_NE(carrier, nullptr);
    const Vec3 seat =
        carrier->GetTransform().InverseTransformPoint(level.Robot().Owner().GetTransform().Position());

    // "wait1,clockwise4,inwards4" at 3 degrees and 2 units a second.
    level.Seconds(9.0f);
    const auto& ring = level.Get<CircularPlatform>("Carousel");
    ExpectPiecesAt(ring, -15.0f, 22.0f);
    ASSERT_EQ(Carrier(level), carrier);
    const Vec3 seatNow =
        carrier->GetTransform().InverseTransformPoint(level.Robot().Owner().GetTransform().Position());
    EXPECT_LT((seatNow - seat).Length(), 0.5f) << "it stayed where it sat";
    const Vec3 size = level.Robot().Owner().GetTransform().LossyScale();
    EXPECT_NEAR(size.x, 1.0f, 1e-4f);
    EXPECT_NEAR(size.y, 1.0f, 1e-4f);
}

TEST(CircularPlatform, ARobotInTheAreasOfSeveralPiecesIsNeverDroppedByOneItNoLongerRides) {
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "rolling left" : "rolling right");
        MechanismLevel level("Rings");
        level.Steps(1);
        DropOnTop(level, "Still");
        ASSERT_NE(Carrier(level), nullptr);
        // Off one end: from aboard to set down once, never back aboard in between.
        std::vector<bool> aboard;
        for (int i = 0; i < 150; ++i) {
            if (left)
                level.Robot().pressingLeft();
            else
                level.Robot().pressingRight();
            level.Steps(1);
            aboard.push_back(Carrier(level) != nullptr);
        }
        level.Seconds(2.0f);
        EXPECT_EQ(level.Robot().Owner().Parent(), nullptr) << "off the ring";
        EXPECT_LT(level.RobotAt().y, 3.0f) << "down on the floor";
        EXPECT_EQ(level.Robot().Owner().GetTransform().LocalScale(), (Vec3{1.0f, 1.0f, 1.0f}));
        const auto firstOff = std::find(aboard.begin(), aboard.end(), false);
        EXPECT_EQ(std::find(firstOff, aboard.end(), true), aboard.end()) << "dropped while still on the ring";
    }
}

} // namespace
