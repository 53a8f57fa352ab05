// The kept replay from the level-selection screen through zarbo-sim: the tutorial launched from its
// icon, played to its exit with its own kept moves, the completion screen's panel showing the run, and
// back on the selection screen with the tutorial completed and its crystals counted (the completion
// screen then named is the one of the tutorial loaded again behind the screen).

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tools::test::ToolRun;

TEST(SimTool, TheLevelSelectionReplayCompletesTheTutorialAndComesBack) {
    const ToolRun r =
        ToolRun::Of(ZARBO_SIM_PATH,
                    {"--scene", "LevelSelection", "--assets", ZARBO_ASSETS_DIR, "--seconds", "17", "--every",
                     "50", "--input", std::string(ZARBO_REPLAYS_DIR) + "/LevelSelection.txt", "--watch",
                     "LevelCompleteScreen.SceneObject.active,LevelCompleteScreen/LevelStats/status.Text.text,"
                     "Level-0 icon.LevelStats.levelPersistedStats.levelStatus,"
                     "Level-0 icon.LevelStats.levelPersistedStats.jewelsCollected,"
                     "Level Selection Canvas/crystals/available.Text.text,Level Selection "
                     "Canvas/crystals/total.Text.text"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(
        r.out.find("{\"tick\":700,\"t\":14.0,\"LevelCompleteScreen.SceneObject.active\":true,"
                   "\"LevelCompleteScreen/LevelStats/status.Text.text\":\"Completed on MEDIUM in 10 secs\","),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("{\"tick\":850,\"t\":17.0,\"LevelCompleteScreen.SceneObject.active\":false,"
                         "\"LevelCompleteScreen/LevelStats/status.Text.text\":\"\","
                         "\"Level-0 icon.LevelStats.levelPersistedStats.levelStatus\":3,"
                         "\"Level-0 icon.LevelStats.levelPersistedStats.jewelsCollected\":2,"
                         "\"Level Selection Canvas/crystals/available.Text.text\":\"2\","
                         "\"Level Selection Canvas/crystals/total.Text.text\":\"2\"}\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"scene\":\"LevelSelection\""), std::string::npos) << r.out;
}

} // namespace
