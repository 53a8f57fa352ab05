// The mirror of the machinery test scene, placed at 10 degrees, turned by its two flags: one degree per
// activation, never more than 50 either way, across the wrap of the reported angle.

#include "MechanismLevel.h"

#include "game/mechanisms/Mirror.h"
#include "game/mechanisms/SwitchableObject.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;
using game::test::MechanismLevel;

namespace {

// The mirror's angle from 10 degrees, whichever way round the angle is reported.
float Turned(MechanismLevel& level) {
    return std::remainder(level.Object("Mirror").GetTransform().LocalAngles().z - 10.0f, 360.0f);
}

void Activate(MechanismLevel& level, const std::string& flag, int times) {
    for (int i = 0; i < times; ++i) {
        level.Get<SwitchableObject>(flag).SwitchOn();
        level.Steps(1);
        EXPECT_FALSE(level.On(flag));
    }
}

TEST(Mirror, TurnsADegreeAnActivationUpToFiftyEitherWay) {
    MechanismLevel level("Machinery");
    level.Steps(1);
    EXPECT_FLOAT_EQ(level.Get<Mirror>("Mirror").mirrorStartAngle, 10.0f);
    Activate(level, "MirrorCW", 60);
    EXPECT_NEAR(Turned(level), -50.0f, 0.01f);
    Activate(level, "MirrorACW", 1);
    EXPECT_NEAR(Turned(level), -49.0f, 0.01f);
    Activate(level, "MirrorACW", 120);
    EXPECT_NEAR(Turned(level), 50.0f, 0.01f);
}

TEST(Mirror, WithBothFlagsOnOnlyClockwiseIsServed) {
    MechanismLevel level("Machinery");
    level.Steps(1);
    level.Get<SwitchableObject>("MirrorCW").SwitchOn();
    level.Get<SwitchableObject>("MirrorACW").SwitchOn();
    level.Steps(1);
    EXPECT_NEAR(Turned(level), -1.0f, 0.01f);
    EXPECT_TRUE(level.On("MirrorACW"));
    level.Steps(1);
    EXPECT_NEAR(Turned(level), 0.0f, 0.01f);
    EXPECT_FALSE(level.On("MirrorACW"));
}

} // namespace
