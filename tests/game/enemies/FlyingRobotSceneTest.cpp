// The flying robots' test scene run headless for five minutes, read from its file with the game's own
// templates: dragonflies, bats, wasps and trackers fly their programs over a floor with mirrors while
// the player robot rolls about and fires at them every three seconds. They shoot, sweep their beams (off the
// mirrors too), are hit and die, and none of them leaves the level or stops flying.

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/EnemyTypes.h"
#include "game/enemies/FlyingRobot.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/spawning/EnemyLaser.h"
#include "game/spawning/EnemyProjectile.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace game;

namespace {

TEST(FlyingRobotScene, FlyersShootSweepAndDieOverMirrorsForFiveMinutes) {
    engine::LogCapture log;
    engine::SettingsStore store(":memory:");
    store.SetInt("difficulty", 0);
    engine::AssetDatabase assets(ZARBO_ASSETS_DIR);
    engine::SceneLoader loader(assets);
    engine::World world;
    world.SetSettings(&store);
    world.SetAssets(&assets);
    world.Seed(3);
    engine::ProjectSettings::Load(assets).ApplyTo(world);
    loader.Install(world);
    ASSERT_NE(world.LoadScene(ZARBO_TEST_FIXTURES "/enemies/FlyingRobots.json"), nullptr);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("FlyingRobots.json"), std::string::npos) << line;
    auto* controller = world.FindFirst<SceneController>();
    auto* player = world.FindFirst<PlayerControl>();
    ASSERT_TRUE(controller && player);
    const std::size_t flyers = world.FindAll<FlyingRobot>().size();
    ASSERT_EQ(flyers, 8u);

    engine::Random random(5);
    std::set<const EnemyProjectile*> flying;
    int bolts = 0;
    std::size_t mostBeams = 0;
    bool reflected = false;
    for (int step = 0; step < 300 * 50; ++step) {
        // The robot rolls one way or the other for a while and fires at a flyer now and then; it is
        // healed before it could fail the level, so that the flyers keep at it.
        if (controller->robotHealth < 50) controller->robotHealth = 100;
        if (step % 100 == 0) {
            const bool right = random.Value() > 0.5f;
            for (int i = 0; i < 3; ++i) right ? player->pressingRight() : player->pressingLeft();
        }
        if (step % 150 == 0) {
            const std::vector<FlyingRobot*> alive = world.FindAll<FlyingRobot>();
            if (!alive.empty()) {
                const FlyingRobot* target =
                    alive[static_cast<std::size_t>(random.Range(0, static_cast<int>(alive.size())))];
                controller->playerAmmo = 100;
                controller->FireBullet(target->GetTransform().Position());
            }
        }
        world.Tick(0.02f);
        std::set<const EnemyProjectile*> now;
        for (const EnemyProjectile* bolt : world.FindAll<EnemyProjectile>()) {
            now.insert(bolt);
            if (!flying.contains(bolt)) ++bolts;
        }
        flying = now;
        const std::vector<EnemyLaser*> beams = world.FindAll<EnemyLaser>();
        mostBeams = std::max(mostBeams, beams.size());
        for (const EnemyLaser* beam : beams)
            reflected = reflected || beam->Owner().Find<engine::SpriteRenderer>()->GetColor().a < 0.5f;
        for (const FlyingRobot* robot : world.FindAll<FlyingRobot>()) {
            const engine::Vec3 at = robot->GetTransform().Position();
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << robot->Owner().Path();
            ASSERT_TRUE(at.x > -50.0f && at.x < 88.0f && at.y > 0.0f && at.y < 43.0f)
                << robot->Owner().Path() << " at " << at.x << ", " << at.y << " after " << step << " steps";
        }
    }
    EXPECT_GT(bolts, 50);
    EXPECT_GE(mostBeams, 2u);
    EXPECT_TRUE(reflected);
    int kills = 0;
    for (int k : controller->levelStats.enemiesKilled) kills += k;
    EXPECT_GT(kills, 0);
    EXPECT_EQ(world.FindAll<FlyingRobot>().size() + static_cast<std::size_t>(kills), flyers);
}

// The same scene in the headless runner, the player robot left to its fate: five minutes, all flyers
// accounted for at the end.
TEST(FlyingRobotScene, RunsFiveMinutesInTheHeadlessRunner) {
    const tools::test::ToolRun r = tools::test::ToolRun::Of(
        ZARBO_SIM_PATH, {"--scene", ZARBO_TEST_FIXTURES "/enemies/FlyingRobots.json", "--seconds", "300",
                         "--every", "15000", "--watch", "Dragonfly.RobotDragonfly.timeOfNextShot"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"tick\":15000,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{\"end\":true,\"ticks\":15000,"), std::string::npos) << r.out;
}

} // namespace
