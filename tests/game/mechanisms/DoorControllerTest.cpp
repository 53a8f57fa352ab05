// The doors of tests/fixtures/mechanisms/Doors.json: each swings 90 degrees open while all of its flags
// are on (empty entries skipped, none at all meaning open), swings back when one goes off, and comes to
// rest exactly on its angle with its sound stopped, also where the angle is reported across the wrap.

#include "MechanismLevel.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/MathUtil.h"
#include "game/mechanisms/DoorController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using game::test::MechanismLevel;

namespace {

float DoorAngle(MechanismLevel& level, const std::string& door) {
    return level.Object(door).GetTransform().LocalAngles().z;
}

bool Moving(MechanismLevel& level, const std::string& door) {
    return level.Get<DoorController>(door).moving->IsPlaying();
}

// Runs `seconds` and expects the door at rest on `angle` at the end, silent, and no longer creeping.
void ExpectSettlesAt(MechanismLevel& level, const std::string& door, float angle, float seconds) {
    level.Seconds(seconds);
    EXPECT_NEAR(engine::MathUtil::DeltaAngle(DoorAngle(level, door), angle), 0.0f, 1e-3f);
    EXPECT_FALSE(Moving(level, door));
    const float atRest = DoorAngle(level, door);
    for (int i = 0; i < 50; ++i) {
        level.Steps(1);
        ASSERT_EQ(DoorAngle(level, door), atRest);
        ASSERT_FALSE(Moving(level, door));
    }
}

void DriveRight(MechanismLevel& level, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / MechanismLevel::kStep); ++i) {
        level.Robot().pressingRight();
        level.Steps(1);
    }
}

TEST(DoorController, OpensOnlyWhileBothSwitchesAreOnAndSwingsBackWhenOneGoesOff) {
    MechanismLevel level("Doors");
    level.Steps(1);
    SwitchableObject& a = level.Get<SwitchableObject>("SwitchA");
    SwitchableObject& b = level.Get<SwitchableObject>("SwitchB");
    // Shut, the door holds the robot back.
    a.SwitchOn();
    DriveRight(level, 3.0f);
    EXPECT_LT(level.RobotAt().x, 10.0f);
    EXPECT_NEAR(DoorAngle(level, "Door"), 0.0f, 1e-3f);
    EXPECT_FALSE(Moving(level, "Door"));

    b.SwitchOn();
    level.Seconds(0.4f);
    const float midSwing = DoorAngle(level, "Door");
    EXPECT_GT(midSwing, 10.0f);
    EXPECT_LT(midSwing, 80.0f);
    EXPECT_TRUE(Moving(level, "Door"));

    // It overshoots its turning point a little on its way, then swings back.
    a.SwitchOff();
    level.Seconds(1.2f);
    EXPECT_LT(DoorAngle(level, "Door"), midSwing);
    // Shut again from below 360 as reported: it snaps onto 0 and falls silent.
    ExpectSettlesAt(level, "Door", 0.0f, 4.0f);

    a.SwitchOn();
    ExpectSettlesAt(level, "Door", 90.0f, 4.0f);
    DriveRight(level, 3.0f);
    EXPECT_GT(level.RobotAt().x, 12.0f) << "through the open door";
}

TEST(DoorController, ComesToRestOnItsAnglesWhereverTheyAreReported) {
    struct Case {
        const char* door;
        const char* flag; // nullptr: the door has no flags and stays open
        float shut;
        float open;
    };
    const Case cases[] = {
        {"Always", nullptr, 0.0f, -90.0f},      // clockwise: open at 270 as reported
        {"Holed", "SwitchC", 30.0f, -60.0f},    // its empty first entry is skipped
        {"Wrapped", "SwitchD", 350.0f, 440.0f}, // open at 80 as reported
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.door);
        MechanismLevel level("Doors");
        level.Steps(1);
        const auto& door = level.Get<DoorController>(c.door);
        EXPECT_NEAR(door.startAngle, c.shut, 1e-3f);
        EXPECT_NEAR(door.finishAngle, c.open, 1e-3f);
        if (c.flag) {
            ExpectSettlesAt(level, c.door, c.shut, 1.0f);
            level.Get<SwitchableObject>(c.flag).SwitchOn();
        }
        ExpectSettlesAt(level, c.door, c.open, 4.0f);
        if (!c.flag) continue;
        level.Get<SwitchableObject>(c.flag).SwitchOff();
        ExpectSettlesAt(level, c.door, c.shut, 4.0f);
    }
}

} // namespace
