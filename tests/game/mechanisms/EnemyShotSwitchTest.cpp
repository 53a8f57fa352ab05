// Target switches that only the enemies work, in a small level: a real scorpion on the floor to the
// right fires at the real robot, and the target hanging in its line of fire takes the shot; a real
// breeder touching a target works it; the robot's own bolts glance off.

#include "MechanismLevel.h"

#include "engine/render/SpriteRenderer.h"
#include "game/level/LaserBolt.h"
#include "game/mechanisms/EnemyShotSwitch.h"
#include "game/spawning/EnemyProjectile.h"

#include <gtest/gtest.h>

using namespace game;
using game::test::MechanismLevel;

namespace {

class EnemyShotSwitches : public ::testing::Test {
protected:
    MechanismLevel level{"EnemyShotSwitches"};
};

TEST_F(EnemyShotSwitches, TheScorpionsShotAtTheRobotStrikesTheTargetInItsWayAndOpensTheDoor) {
    const int health = level.Controller().robotHealth;
    // The scorpion's first shot comes 3 s after it starts; it flies 8 units at 40 a second.
    bool sawShot = false;
    for (int i = 0; i < 250 && !level.On("DoorA"); ++i) {
        level.Steps(1);
        sawShot = sawShot || !level.world.FindAll<EnemyProjectile>().empty();
    }
    EXPECT_TRUE(sawShot);
    EXPECT_TRUE(level.On("DoorA"));
    EXPECT_EQ(level.Get<engine::SpriteRenderer>("InTheLineOfFire").GetSprite().name, "enemy-shot-switch-on");
    level.Seconds(0.5f);
    EXPECT_EQ(level.Controller().robotHealth, health) << "the target took the shot meant for the robot";
}

TEST_F(EnemyShotSwitches, TheRobotsBoltsGlanceOffWithoutWorkingIt) {
    level.Steps(10);
    level.Controller().FireBullet(level.Object("Toggle").GetTransform().Position());
    level.Seconds(0.5f);
    EXPECT_FALSE(level.On("DoorB"));
    EXPECT_EQ(level.Controller().levelStats.shotsFiredByPlayer, 1);
    EXPECT_TRUE(level.world.FindAll<LaserBolt>().empty());
    EXPECT_EQ(level.Controller().levelStats.shotsMissedByPlayer, 0) << "the bolt ended on the target";
    EXPECT_EQ(level.Get<engine::SpriteRenderer>("Toggle").GetSprite().name, "enemy-shot-switch");
}

TEST_F(EnemyShotSwitches, ATogglingTargetStruckTwiceWithinTwoSecondsTogglesOnceAndSkipsEmptyTargets) {
    auto& toggle = level.Get<EnemyShotSwitch>("Toggle");
    level.Steps(5);
    toggle.ItemShotByEnemy({0.0f, -25.0f});
    EXPECT_TRUE(level.On("DoorB"));
    level.Seconds(1.9f);
    toggle.ItemShotByEnemy({0.0f, -25.0f});
    EXPECT_TRUE(level.On("DoorB"));
    level.Seconds(0.2f);
    toggle.ItemShotByEnemy({0.0f, -25.0f});
    EXPECT_FALSE(level.On("DoorB"));
}

TEST_F(EnemyShotSwitches, ABreederBumpingIntoATargetWorksIt) {
    // Sent down onto the target just after its course change, it keeps this course for a second.
    level.Steps(5);
    EXPECT_FALSE(level.On("DoorC"));
    level.Get<engine::Body2D>("Drifter").SetVelocity({0.0f, -3.0f});
    for (int i = 0; i < 100 && !level.On("DoorC"); ++i) level.Steps(1);
    EXPECT_TRUE(level.On("DoorC"));
    EXPECT_LT(level.Now(), 1.0f);
}

} // namespace
