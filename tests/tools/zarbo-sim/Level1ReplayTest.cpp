// The kept replay of "Rapid tunnel trail" through zarbo-sim, as a level designer runs it at the easiest
// difficulty, and the level's icon on the level-selection screen.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tools::test::ToolRun;

TEST(SimTool, TheLevel1ReplayEndsWithTheLevelCompletedAndEveryCrystal) {
    const ToolRun r = ToolRun::Of(
        ZARBO_SIM_PATH,
        {"--scene", "Level-1", "--assets", ZARBO_ASSETS_DIR, "--pref", "difficulty=1", "--seconds", "15",
         "--every", "750", "--input", std::string(ZARBO_REPLAYS_DIR) + "/Level-1.txt", "--watch",
         "*.SceneController.runEnded,*.SceneController.levelStats.levelStatus,"
         "*.SceneController.levelStats.jewelsCollected,LevelCompleteScreen.SceneObject.active"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("{\"tick\":750,\"t\":15.0,\"*.SceneController.runEnded\":true,"
                         "\"*.SceneController.levelStats.levelStatus\":3,"
                         "\"*.SceneController.levelStats.jewelsCollected\":10,"
                         "\"LevelCompleteScreen.SceneObject.active\":true}\n"),
              std::string::npos)
        << r.out;
}

// Open from the start at no price: the icon shows the name, the category and that it was never played.
TEST(SimTool, TheLevelSelectionShowsLevel1WithItsNameCategoryAndPrice) {
    const std::string icon = "Level Selection Canvas/Scroll View/Viewport/Content/Level-1 icon";
    const ToolRun r =
        ToolRun::Of(ZARBO_SIM_PATH,
                    {"--scene", "LevelSelection", "--assets", ZARBO_ASSETS_DIR, "--seconds", "1", "--every",
                     "50", "--watch",
                     icon + "/name.Text.text," + icon + "/category.Text.text," + icon + "/status.Text.text," +
                         icon + ".LevelStats.levelPersistedStats.jewelsToUnlockLevel"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"" + icon + "/name.Text.text\":\"Rapid tunnel trail\",\"" + icon +
                         "/category.Text.text\":\"Tunnel complex\",\"" + icon +
                         "/status.Text.text\":\"Not attempted\",\"" + icon +
                         ".LevelStats.levelPersistedStats.jewelsToUnlockLevel\":0}"),
              std::string::npos)
        << r.out;
}

} // namespace
