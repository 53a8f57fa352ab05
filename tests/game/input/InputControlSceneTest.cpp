// InputControl read from a level file: every reference and value of its scene data resolves, and the
// level opens, lays out its buttons and closes in on the robot.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/input/InputControl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Settings, assets, loader and screen size are all in place before the scene is loaded, because
// the control measures its zoom limits and lays out its buttons as the level starts.
TEST(InputControlSceneTest, ALevelFileWiresTheControllerButtonsCameraAndBackgrounds) {
    engine::SettingsStore store{":memory:"};
    engine::AssetDatabase assets{std::string(ZARBO_TEST_FIXTURES) + "/../game/input/fixtures"};
    engine::SceneLoader loader{assets};
    engine::World world;
    world.SetSettings(&store);
    world.SetAssets(&assets);
    loader.Install(world);
    engine::InputOf(world).SetScreenSize(1280, 720);

    // Opened before loading, so that messages from the reading of the scene are caught.
    engine::LogCapture log;
    ASSERT_NE(world.LoadScene("InputLevel"), nullptr);
    // 150 ticks of 0.02 make 3 seconds, which gives the camera time to close in on the robot.
    for (int i = 0; i < 150; ++i) world.Tick(0.02f);
    // Matches only lines that begin with "Scene", and one such line fails the test.
    for (const std::string& line : log.Lines()) EXPECT_NE(line.rfind("Scene", 0), 0u) << line;

    auto* input = world.FindFirst<game::InputControl>();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->playControl);
    // Depths are negative, so farthest, proposed and closest rise in that order.
    EXPECT_LT(input->minCameraZ, input->proposedCameraZ);
    EXPECT_LT(input->proposedCameraZ, input->maxCameraZ);
    EXPECT_GT(input->laserButtonCorners[2].x, input->laserButtonCorners[0].x);
    EXPECT_GT(input->backgrounds.at(0)->GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(input->reachedInitialCamZoom);
    const engine::Vec3 camera = input->mainCam->GetTransform().Position();
    EXPECT_NEAR(camera.x, 10.0f, 0.05f);
    EXPECT_NEAR(camera.y, -5.0f, 0.05f);
}

} // namespace
