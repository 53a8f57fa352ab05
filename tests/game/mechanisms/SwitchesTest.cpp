// Push switches and contact switches in a small level: the real robot on the floor at the origin
// fires at switches in front of a wall (each bolt that is not absorbed ends on the wall as a miss),
// rolls into a switch on the floor and rests on a pressure plate to the left. A real scorpion walks
// through a switch that ignores enemies, rests on a timed plate and walks on into a plain switch.

#include "MechanismLevel.h"

#include "engine/render/SpriteRenderer.h"
#include "game/level/LaserBolt.h"
#include "game/mechanisms/ContactSwitch.h"
#include "game/mechanisms/Switch.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Vec2;
using game::test::MechanismLevel;

namespace {

class Switches : public ::testing::Test {
protected:
    std::unique_ptr<MechanismLevel> level = Fresh();

    static std::unique_ptr<MechanismLevel> Fresh(int difficulty = 1) {
        auto l = std::make_unique<MechanismLevel>("Switches");
        l->store.SetInt("difficulty", difficulty);
        l->Steps(10);
        return l;
    }

    // A bolt from the robot at the centre of the named object; runs until it has ended.
    void FireAt(const std::string& name) {
        const engine::Vec3 at = level->Object(name).GetTransform().Position();
        level->Controller().FireBullet(at);
        level->Seconds(0.5f);
    }
    int Misses() { return level->Controller().levelStats.shotsMissedByPlayer; }
    size_t Bolts() { return level->world.FindAll<LaserBolt>().size(); }

    // Drives the robot toward `x` on the floor until it gets there.
    void DriveTo(float x) {
        PlayerControl& robot = level->Robot();
        for (int i = 0; i < 500 && std::fabs(level->RobotAt().x - x) > 0.3f; ++i) {
            if (level->RobotAt().x < x)
                robot.pressingRight();
            else
                robot.pressingLeft();
            level->Steps(1);
        }
        ASSERT_NEAR(level->RobotAt().x, x, 0.3f);
    }
};

TEST_F(Switches, ABoltThatWorksASwitchIsAbsorbedAndCountsNeitherHitNorMiss) {
    FireAt("Button");
    EXPECT_TRUE(level->On("DoorA"));
    EXPECT_EQ(Bolts(), 0u);
    EXPECT_EQ(level->Controller().levelStats.shotsFiredByPlayer, 1);
    EXPECT_EQ(Misses(), 0);
    level->Seconds(3.5f);
    EXPECT_EQ(Misses(), 0) << "nor later, when the bolt would have faded";
}

TEST_F(Switches, ALaserProofSwitchLetsTheBoltFlyOnUntouched) {
    FireAt("LaserProof");
    EXPECT_FALSE(level->On("DoorB"));
    EXPECT_EQ(Misses(), 1) << "the bolt flew on to the wall behind";
}

TEST_F(Switches, ATogglingSwitchIgnoresEverythingForTwoSecondsAndSkipsEmptyTargets) {
    // Its targets: DoorC, an empty entry, DoorA.
    FireAt("Toggle");
    EXPECT_TRUE(level->On("DoorC"));
    EXPECT_TRUE(level->On("DoorA"));
    level->Seconds(0.5f);
    FireAt("Toggle"); // 1 s after the first: ignored, and the bolt flies on
    EXPECT_TRUE(level->On("DoorC"));
    EXPECT_EQ(Misses(), 1);
    level->Seconds(1.2f);
    FireAt("Toggle"); // 2.2 s after the first
    EXPECT_FALSE(level->On("DoorC"));
    EXPECT_FALSE(level->On("DoorA"));
    EXPECT_EQ(Misses(), 1);
}

TEST_F(Switches, ASwitchThatIgnoresEnemiesStillReactsToTheRobot) {
    DriveTo(8.0f);
    EXPECT_TRUE(level->On("DoorF"));
}

TEST_F(Switches, ATimedPlateSwitchesOffItsDelayAfterTheRobotStepsOff) {
    struct Case {
        int difficulty;
        bool dontModify;
        float offAfter;
    };
    for (const Case c :
         {Case{0, false, 3.0f}, Case{3, false, 2.0f}, Case{0, true, 2.0f}, Case{2, true, 2.0f}}) {
        SCOPED_TRACE(std::to_string(c.difficulty) + (c.dontModify ? " fixed" : ""));
        level = Fresh(c.difficulty);
        auto& plate = level->Get<ContactSwitch>("Plate");
        plate.dontModifyDelayByDifficultyLevel = c.dontModify;
        DriveTo(-10.0f);
        level->Seconds(0.5f);
        EXPECT_TRUE(level->On("DoorD"));
        EXPECT_FALSE(plate.timerRunning) << "it stays on while the robot rests on it";
        level->PlaceRobot({0.0f, 1.41f});
        level->Steps(1);
        const float left = level->Now();
        while (level->On("DoorD") && level->Now() < left + 5.0f) level->Steps(1);
        EXPECT_NEAR(level->Now() - left, c.offAfter, 0.03f);
        EXPECT_FALSE(plate.switchActivated);
    }
}

TEST_F(Switches, SomethingStillOnAPlateWhenItsTimerEndsSwitchesItOnAgain) {
    auto& plate = level->Get<ContactSwitch>("Plate");
    auto& sprite = level->Get<engine::SpriteRenderer>("Plate");
    DriveTo(-10.0f);
    level->Seconds(0.3f);
    EXPECT_EQ(sprite.GetSprite().name, "contact-switch-on");
    level->PlaceRobot({0.0f, 1.41f});
    level->Seconds(0.5f);
    ASSERT_TRUE(plate.timerRunning);
    DriveTo(-10.0f); // back on before the timer ends: ignored while on
    ASSERT_TRUE(plate.timerRunning);
    bool sawOff = false;
    while (plate.timerRunning) {
        level->Steps(1);
        sawOff = sawOff || !level->On("DoorD");
    }
    EXPECT_TRUE(sawOff) << "the timer ran out and switched the door off";
    level->Steps(1);
    EXPECT_TRUE(plate.switchActivated);
    EXPECT_TRUE(level->On("DoorD"));
    EXPECT_FALSE(plate.timerRunning) << "the timer waits for the robot to leave again";
    EXPECT_EQ(sprite.GetSprite().name, "contact-switch-on");
}

TEST_F(Switches, ABoltStartsALaserPlatesTimerAtOnceAndItsTargetsStayOn) {
    // LaserPlate: canActivateWithLaser, not timed.
    auto& plate = level->Get<ContactSwitch>("LaserPlate");
    level->PlaceRobot({2.0f, 17.25f}); // level with the plate, which faces it
    FireAt("LaserPlate");
    EXPECT_TRUE(plate.switchActivated);
    EXPECT_TRUE(plate.timerRunning);
    EXPECT_EQ(Misses(), 0);
    EXPECT_EQ(Bolts(), 0u);
    level->Seconds(2.0f);
    EXPECT_FALSE(plate.switchActivated);
    EXPECT_EQ(level->Get<engine::SpriteRenderer>("LaserPlate").GetSprite().name, "contact-switch-off");
    EXPECT_TRUE(level->On("DoorE")) << "only its sprite resets";
}

TEST(SwitchesAndScorpions, AScorpionWorksPlatesAndSwitchesUnlessTheyIgnoreEnemies) {
    // "wait0.5,move-12:1:0.5,wait3,move5:1:0.5,wait30": past the enemy-proof switch, onto the plate,
    // on into the button.
    MechanismLevel level("SwitchScorpions");
    auto& plate = level.Get<ContactSwitch>("Plate");
    bool enemyProofWorked = false;
    float plateOnAt = -1.0f;
    float timerFrom = -1.0f;
    float plateOffAt = -1.0f;
    for (int i = 0; i < 600; ++i) {
        level.Steps(1);
        enemyProofWorked = enemyProofWorked || level.On("DoorG");
        if (plateOnAt < 0.0f && level.On("DoorH")) plateOnAt = level.Now();
        if (timerFrom < 0.0f && plate.timerRunning) timerFrom = level.Now();
        if (plateOnAt >= 0.0f && plateOffAt < 0.0f && !level.On("DoorH")) plateOffAt = level.Now();
    }
    EXPECT_FALSE(enemyProofWorked);
    EXPECT_GT(plateOnAt, 0.0f);
    EXPECT_GT(timerFrom, plateOnAt + 2.5f) << "the timer waited for the scorpion to walk off";
    EXPECT_NEAR(plateOffAt - timerFrom, 2.0f, 0.03f);
    EXPECT_TRUE(level.On("DoorI"));
}

} // namespace
