// The tutorial's exit marker, from the HUD template with nothing wired: hidden while the opening view
// shows the exit, at the right edge pointing right once the camera has closed in on the robot far from
// it, clear of the HUD's bars and buttons, hidden while paused, and gone again beside the exit.

#include "game/level/ExitMarker.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

using game::test::LevelRun;

namespace {

TEST(ExitMarker, PointsAtTheExitFromTheEdgeOnlyWhileTheExitIsOffScreenAndTheLevelPlays) {
    LevelRun level("Level-0");
    ASSERT_TRUE(level.loaded);
    level.Run(1.0 / 60.0); // the first frame
    auto* marker = level.world.FindFirst<game::ExitMarker>();
    ASSERT_TRUE(marker && marker->arrow && marker->levelExit && marker->mainCam) << "found by itself";
    engine::SceneObject& arrow = marker->arrow->Owner();
    EXPECT_TRUE(marker->exitInView) << "the opening view shows the whole level";
    EXPECT_FALSE(arrow.ActiveSelf());

    level.Run(4.0); // the camera closes in on the robot at its start, far left of the exit
    ASSERT_FALSE(marker->exitInView);
    ASSERT_TRUE(arrow.ActiveSelf());
    EXPECT_EQ(marker->arrow->GetSprite().name, "ui-exit-right");
    const auto corners = engine::UiRect::Require(arrow).WorldCorners();
    EXPECT_NEAR(corners[2].x, 1280.0f - marker->sideMargin * 1.6f + 22.0f * 1.6f, 1.0f)
        << "at the right edge";
    // Clear of every other element of the HUD.
    for (const engine::Image* image : level.world.FindAll<engine::Image>()) {
        if (image == marker->arrow.Get() || !image->Owner().ActiveInHierarchy()) continue;
        const auto other = image->Rect().WorldCorners();
        const bool apart = corners[2].x <= other[0].x || other[2].x <= corners[0].x ||
                           corners[2].y <= other[0].y || other[2].y <= corners[0].y;
        EXPECT_TRUE(apart) << image->Owner().Path();
    }

    level.Controller().PauseGame();
    level.Run(0.1);
    EXPECT_FALSE(arrow.ActiveSelf()) << "the pause menu has the screen";
    level.Controller().ResumeGame();
    level.Run(0.1);
    EXPECT_TRUE(arrow.ActiveSelf());

    level.Body().SetPosition({114.0f, 1.41f});
    level.Run(2.0);
    EXPECT_TRUE(marker->exitInView);
    EXPECT_FALSE(arrow.ActiveSelf());
}

} // namespace
