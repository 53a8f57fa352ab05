// The kept replay from the game's first scene through zarbo-sim: the preload scene opens the start
// screen, the first Play asks for a difficulty and HARD opens the level selection, the tutorial is
// launched, completed on HARD and left for the selection screen, whose Back returns to the start
// screen, where Play now goes straight to the level selection.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tools::test::ToolRun;

TEST(SimTool, ThePreloadReplayGoesThroughTheStartScreenIntoTheTutorialAndBack) {
    const ToolRun r = ToolRun::Of(
        ZARBO_SIM_PATH, {"--scene", "Preload", "--assets", ZARBO_ASSETS_DIR, "--seconds", "21", "--every",
                         "50", "--input", std::string(ZARBO_REPLAYS_DIR) + "/Preload.txt", "--watch",
                         "start-buttons.SceneObject.active,difficulty-menu.SceneObject.active,"
                         "LevelCompleteScreen/LevelStats/status.Text.text,Level-0 "
                         "icon.LevelStats.levelPersistedStats.levelStatus"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string lines[] = {
        // The start screen, then its difficulty menu after the first Play.
        R"({"tick":50,"t":1.0,"start-buttons.SceneObject.active":true,"difficulty-menu.SceneObject.active":false,)"
        R"("LevelCompleteScreen/LevelStats/status.Text.text":null,)",
        R"({"tick":100,"t":2.0,"start-buttons.SceneObject.active":false,"difficulty-menu.SceneObject.active":true,)",
        // The tutorial completed at the chosen difficulty.
        R"({"tick":700,"t":14.0,"start-buttons.SceneObject.active":null,"difficulty-menu.SceneObject.active":null,)"
        R"("LevelCompleteScreen/LevelStats/status.Text.text":"Completed on HARD in 10 secs",)",
        // Back on the selection screen with the tutorial completed.
        R"({"tick":850,"t":17.0,"start-buttons.SceneObject.active":null,"difficulty-menu.SceneObject.active":null,)"
        R"("LevelCompleteScreen/LevelStats/status.Text.text":"",)"
        R"("Level-0 icon.LevelStats.levelPersistedStats.levelStatus":3})",
        // Back on the start screen, and Play goes straight to the selection screen.
        R"({"tick":1000,"t":20.0,"start-buttons.SceneObject.active":true,"difficulty-menu.SceneObject.active":false,)",
        R"({"tick":1050,"t":21.0,"start-buttons.SceneObject.active":null,"difficulty-menu.SceneObject.active":null,)",
        R"("scene":"LevelSelection")",
    };
    for (const std::string& line : lines)
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

} // namespace
