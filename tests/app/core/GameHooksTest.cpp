// The window's requests to the game: focus loss pauses a running level through its pause menu, and a new
// screen size re-lays the on-screen buttons.

#include "app/core/GameHooks.h"
#include "tests/game/input/InputControlWorld.h"

#include <gtest/gtest.h>

namespace {

using GameHooks = inputtest::InputControlWorld;

TEST_F(GameHooks, FocusLossPausesARunningLevel) {
    Build();
    app::GameHooks::PauseRunningLevels(world());
    EXPECT_EQ(world().GetTime().timeScale, 0.0f);
    EXPECT_TRUE(pauseMenu->ActiveSelf());
}

TEST_F(GameHooks, FocusLossLeavesAStoppedLevelAlone) {
    Build();
    // As while an end screen shows: the level takes no input, so no pause menu comes over the screen.
    input->inputDisabled = true;
    app::GameHooks::PauseRunningLevels(world());
    EXPECT_EQ(world().GetTime().timeScale, 1.0f);
    EXPECT_FALSE(pauseMenu->ActiveSelf());
}

TEST_F(GameHooks, FocusLossOnAScreenWithoutALevelControllerDoesNothing) {
    // The start screen has an InputControl of its own and no SceneController.
    Build();
    world().Destroy(controller);
    Step();
    app::GameHooks::PauseRunningLevels(world());
    EXPECT_EQ(world().GetTime().timeScale, 1.0f);
    EXPECT_FALSE(pauseMenu->ActiveSelf());
}

TEST_F(GameHooks, ANewScreenSizeMovesTheOnScreenButtons) {
    Build({.width = 1280, .height = 720});
    const engine::Vec2 before = Middle(input->pauseButtonCorners);
    in().SetScreenSize(640, 360);
    app::GameHooks::ReflectNewScreen(world());
    const engine::Vec2 after = Middle(input->pauseButtonCorners);
    EXPECT_NEAR(after.x, before.x / 2, 1.0f);
    EXPECT_NEAR(after.y, before.y / 2, 1.0f);
}

} // namespace
