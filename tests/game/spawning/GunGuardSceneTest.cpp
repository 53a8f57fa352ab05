// A gun guarding a floor, read from a scene file and run headless with the robot's own motion: a robot
// that stands in the gun's zone loses health over time, one that stands outside it loses none.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SettingsStore.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Physics2D.h"
#include "game/level/SceneController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kScene =
    std::string(ZARBO_TEST_FIXTURES) + "/../game/spawning/fixtures/scenes/GunGuard.json";

// Health after half a minute with the robot placed at `standAt` before its first frame.
int HealthAfterHalfAMinute(engine::Vec2 standAt) {
    engine::SettingsStore store(":memory:");
    engine::AssetDatabase assets(ZARBO_ASSETS_DIR);
    engine::SceneLoader loader(assets);
    engine::World world;
    world.SetSettings(&store);
    world.SetAssets(&assets);
    engine::ProjectSettings::Load(assets).ApplyTo(world);
    loader.Install(world);
    engine::LogCapture log;
    EXPECT_NE(world.LoadScene(kScene), nullptr);
    world.Find("Zarbo")->Find<engine::Body2D>()->SetPosition(standAt);
    for (int frame = 0; frame < 30 * 50; ++frame) world.Tick(0.02f);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("Scene:"), std::string::npos) << line;
    return world.FindFirst<game::SceneController>()->robotHealth;
}

TEST(FixedGunScene, ARobotStandingInTheGunsZoneLosesHealthOverTime) {
    EXPECT_LT(HealthAfterHalfAMinute({-12.0f, 1.2f}), 70);
}

TEST(FixedGunScene, ARobotStandingOutsideTheGunsZoneLosesNone) {
    EXPECT_EQ(HealthAfterHalfAMinute({-26.0f, 1.2f}), 100);
}

} // namespace
