// Nothing falls for ever: in a level from the skeleton (the Replenishment scene, its bounds from the
// robot's start and two corners, the lowest at y = -10), an enemy knocked 50 units below the bounds is gone
// without a kill and comes back; the robot that far down fails the level.

#include "tests/game/enemies/ArenaWorld.h"

#include "game/enemies/EnemyRobot.h"
#include "game/level/FallOutOfLevel.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::testing;

namespace {

TEST(FallOutOfLevel, AnEnemyFarBelowTheLevelIsGoneUncountedAndRebuilt) {
    ArenaWorld w(3, "../spawning/Replenishment");
    w.Step();
    EXPECT_FLOAT_EQ(w.world.FindFirst<FallOutOfLevel>()->levelFloor, -60.0f);
    auto* host = w.world.Find("Enemies")->Find<EnemyReplenisher>();
    EnemyRobot* fallen = host->enemyRobots[0].Get();
    EnemyRobot* held = host->enemyRobots[1].Get();
    // One just above the line, one just below.
    for (auto [robot, y] : {std::pair{fallen, -60.5f}, std::pair{held, -59.5f}}) {
        robot->Owner().SetActive(true);
        robot->GetTransform().SetPosition({0, y, 0});
        robot->Find<engine::Body2D>()->SetPosition({0, y});
        robot->Find<engine::Body2D>()->SetGravityScale(0.0f);
    }
    w.controller->robotHealth = 100;
    w.Step();
    EXPECT_FALSE(host->enemyRobots[0]);
    EXPECT_TRUE(host->enemyRobots[1]);
    EXPECT_EQ(w.Kills(EnemyTypes::enemyRobot), 0);
    EXPECT_FALSE(w.controller->runEnded);
    for (int i = 0; i < 50 * 95 && !host->enemyRobots[0]; ++i) {
        w.controller->robotHealth = 100;
        w.Step();
    }
    EXPECT_TRUE(host->enemyRobots[0]) << "rebuilt within two intervals";
}

TEST(FallOutOfLevel, TheRobotFarBelowTheLevelFailsIt) {
    ArenaWorld w(1, "../spawning/Replenishment");
    w.Run(2.5f);
    ASSERT_FALSE(w.controller->runEnded);
    w.robotBody->SetPosition({0, -61});
    w.robot->GetTransform().SetPosition({0, -61, 0});
    w.Step();
    w.Step();
    EXPECT_TRUE(w.controller->runEnded);
    EXPECT_EQ(w.controller->levelStats.levelStatus, LevelStatuses::attempted);
}

} // namespace
