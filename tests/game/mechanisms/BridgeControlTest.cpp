// The bridges of tests/fixtures/mechanisms/Bridges.json: switched on, the pieces fan out from the first
// one along the arc until they cover the bridge's angle; switched off, they fold back onto it. The real
// robot rides a piece both ways at its own size, and is set down when it rolls off onto the floor.

#include "MechanismLevel.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/MathUtil.h"
#include "game/mechanisms/BridgeControl.h"
#include "game/mechanisms/BridgeSegment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace game;
using engine::Vec2;
using engine::Vec3;
using game::test::MechanismLevel;

namespace {

// Where piece `i` of the bridge stands at spacing `spacing`, and how it is turned.
void ExpectPieceAt(const BridgeControl& bridge, int i, float spacing) {
    SCOPED_TRACE(i);
    const engine::Transform& piece = bridge._bridgeSegments[i]->GetTransform();
    const float theta = bridge.angleOfFirstSegment + static_cast<float>(i) * spacing;
    const Vec3 centre = bridge.GetTransform().Position();
    EXPECT_NEAR(piece.Position().x,
                centre.x + bridge.bridgeRadius * std::sin(theta * engine::kRadiansPerDegree), 1e-3f);
    EXPECT_NEAR(piece.Position().y,
                centre.y + bridge.bridgeRadius * std::cos(theta * engine::kRadiansPerDegree), 1e-3f);
    EXPECT_FLOAT_EQ(piece.Position().z, 0.1f);
    EXPECT_NEAR(std::remainder(piece.Angles().z + theta, 360.0f), 0.0f, 1e-3f);
}

void ExpectOpenedTo(const BridgeControl& bridge, float spacing) {
    EXPECT_NEAR(bridge.segmentSpacing, spacing, 1e-3f);
    for (int i = 0; i < bridge.numOfBridgeSegments; ++i) ExpectPieceAt(bridge, i, bridge.segmentSpacing);
}

TEST(BridgeControl, FansOutToItsFullAngleAndFoldsBackOntoItsFirstPiece) {
    MechanismLevel level("Bridges");
    level.Steps(1);
    auto& bridge = level.Get<BridgeControl>("Defaults");
    ASSERT_EQ(bridge._bridgeSegments.size(), 12u);
    EXPECT_FLOAT_EQ(bridge.segmentSpacingWhenOpen, 30.0f / 11.0f);
    ExpectOpenedTo(bridge, 0.0f);

    level.Get<SwitchableObject>("Defaults").SwitchOn();
    level.Seconds(0.5f);
    EXPECT_GT(bridge.segmentSpacing, 0.2f);
    EXPECT_LT(bridge.segmentSpacing, 30.0f / 11.0f);
    EXPECT_TRUE(bridge.moving->IsPlaying());
    level.Seconds(9.0f);
    ExpectOpenedTo(bridge, 30.0f / 11.0f);
    EXPECT_FALSE(bridge.moving->IsPlaying()) << "silent once open";

    level.Get<SwitchableObject>("Defaults").SwitchOff();
    level.Seconds(0.5f);
    EXPECT_TRUE(bridge.moving->IsPlaying());
    level.Seconds(9.0f);
    EXPECT_LE(std::fabs(bridge.segmentSpacing), BridgeControl::foldedSpacing);
    EXPECT_FALSE(bridge.moving->IsPlaying()) << "silent once folded";
}

TEST(BridgeControl, ABridgeOfOnePieceIsLoggedAndNotBuilt) {
    MechanismLevel level("Bridges");
    level.Steps(1);
    EXPECT_TRUE(
        level.log.Contains("Stub: BridgeControl.numOfBridgeSegments 1 is below 2; no bridge is built"));
    EXPECT_FALSE(level.Get<BridgeControl>("Stub").Built());
    level.Get<SwitchableObject>("Stub").SwitchOn();
    level.Seconds(1.0f);
    EXPECT_EQ(level.Get<BridgeControl>("Stub").segmentSpacing, 0.0f);
}

void ExpectOwnSize(MechanismLevel& level) {
    const Vec3 size = level.Robot().Owner().GetTransform().LossyScale();
    EXPECT_NEAR(size.x, 1.0f, 1e-4f);
    EXPECT_NEAR(size.y, 1.0f, 1e-4f);
}

// The piece the robot rides, if it rides one.
engine::SceneObject* Carrier(MechanismLevel& level) {
    engine::SceneObject* parent = level.Robot().Owner().Parent();
    return parent && parent->Find<BridgeSegment>() ? parent : nullptr;
}

// Aboard a piece, on top of it, at its own size, for `seconds`. A piece sliding under the robot may lift
// it off the one it rides for a moment; it is then set down and taken aboard by the one it touches.
void ExpectRidingFor(MechanismLevel& level, float seconds) {
    int off = 0;
    for (int i = 0; i < static_cast<int>(std::lround(seconds / MechanismLevel::kStep)); ++i) {
        level.Steps(1);
        const engine::SceneObject* carrier = Carrier(level);
        off = carrier ? 0 : off + 1;
        ASSERT_LT(off, 2) << "dropped after " << i << " steps";
        if (!carrier) continue;
        const engine::Transform& robot = level.Robot().Owner().GetTransform();
        const Vec3 seat = carrier->GetTransform().InverseTransformPoint(robot.Position());
        ASSERT_LT(std::fabs(seat.x), 2.4f) << i;
        ASSERT_GT(seat.y, 0.8f) << i;
        ASSERT_LT(seat.y, 2.4f) << i;
        ExpectOwnSize(level);
    }
    EXPECT_NE(Carrier(level), nullptr);
}

TEST(BridgeControl, TheRobotRidesTheBridgeBothWaysAndIsCarriedBackToTheFloorAsItFolds) {
    MechanismLevel level("Bridges");
    level.Steps(1);
    auto& bridge = level.Get<BridgeControl>("Span");
    auto& flag = level.Get<SwitchableObject>("Span");
    flag.SwitchOn();
    level.Seconds(9.0f);
    ExpectOpenedTo(bridge, -3.0f);

    // Put down on the level middle of the bridge, it rests on two pieces.
    const engine::Transform& middle = bridge._bridgeSegments[2]->GetTransform();
    const Vec2 up{-std::sin(middle.Angles().z * engine::kRadiansPerDegree),
                  std::cos(middle.Angles().z * engine::kRadiansPerDegree)};
    level.PlaceRobot(middle.Position().xy() + up * 1.9f);
    level.Seconds(1.0f);
    ASSERT_NE(Carrier(level), nullptr);
    const float open = level.RobotAt().x;

    // Folding a little carries it toward the fixed end; fanning out again, back out over the gap.
    flag.SwitchOff();
    ExpectRidingFor(level, 1.0f);
    const float folding = level.RobotAt().x;
    EXPECT_GT(folding - open, 0.5f);
    flag.SwitchOn();
    ExpectRidingFor(level, 3.0f);
    EXPECT_LT(level.RobotAt().x, folding - 0.5f);

    // Folded up, the bridge brings it back to its fixed end by the floor, standing.
    flag.SwitchOff();
    level.Seconds(9.0f);
    EXPECT_LE(std::fabs(bridge.segmentSpacing), BridgeControl::foldedSpacing);
    EXPECT_GT(level.RobotAt().x, 6.5f);
    EXPECT_NEAR(level.RobotAt().y, 1.41f, 0.1f);
    ExpectOwnSize(level);

    // Rolled off onto the floor, it is set down.
    for (int i = 0; i < 100; ++i) {
        level.Robot().pressingRight();
        level.Steps(1);
    }
    EXPECT_GT(level.RobotAt().x, 12.0f);
    EXPECT_EQ(level.Robot().Owner().Parent(), nullptr);
    EXPECT_EQ(level.Robot().Owner().GetTransform().LocalScale(), (Vec3{1.0f, 1.0f, 1.0f}));
}

} // namespace
