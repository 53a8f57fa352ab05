// The enemy robots' test scene run headless: one robot patrols in front of the player robot and burns
// it, another runs, jumps up onto a ledge and back down again, firing whenever it faces the player robot.

#include "EnemyRobotWorld.h"

#include "engine/data/SceneLoader.h"
#include "game/common/MedalTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;
using namespace game::testing;

namespace {

TEST(EnemyRobotScene, RobotsPatrolJumpAndBurnThePlayerRobotForTwoMinutes) {
    EnemyRobotWorld w;
    engine::SceneLoader loader(w.assets);
    loader.Install(*w.world);
    ASSERT_NE(w.world->LoadScene(ZARBO_TEST_FIXTURES "/enemies/EnemyRobotPatrol.json"), nullptr);
    EXPECT_FALSE(w.log.Contains("EnemyRobotPatrol.json")) << w.log.Lines().front();
    auto* controller = w.world->FindFirst<SceneController>();
    const auto robots = w.world->FindAll<EnemyRobot>();
    ASSERT_EQ(robots.size(), 2u);
    const engine::Ref<EnemyRobot> jumper = robots[1];
    ASSERT_EQ(jumper->Owner().Name(), "jumper");

    int lowestHealth = controller->robotHealth;
    int landingsOnTheLedge = 0;
    bool wasOnTheLedge = false;
    std::size_t flames = 0;
    for (int step = 0; step < 120 * 50; ++step) {
        w.Step();
        lowestHealth = std::min(lowestHealth, controller->robotHealth);
        flames = std::max(flames, w.Flames());
        if (!jumper) continue;
        const bool onTheLedge = jumper->Motion().onGround && jumper->_body->Position().y > 4.5f;
        if (onTheLedge && !wasOnTheLedge) ++landingsOnTheLedge;
        wasOnTheLedge = onTheLedge;
    }
    EXPECT_LT(lowestHealth, 100);
    EXPECT_FALSE(controller->levelStats.medalsWon[static_cast<std::size_t>(MedalTypes::notAScratch)]);
    EXPECT_GT(flames, 0u);
    EXPECT_GE(landingsOnTheLedge, 5);
}

} // namespace
