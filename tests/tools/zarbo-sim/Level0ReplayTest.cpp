// The kept replay of the first level through zarbo-sim itself, as a level designer runs it: it ends with
// the level completed and the completion screen shown.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tools::test::ToolRun;

TEST(SimTool, TheLevel0ReplayEndsWithTheLevelCompleted) {
    const ToolRun r = ToolRun::Of(ZARBO_SIM_PATH, {"--scene", "Level-0", "--assets", ZARBO_ASSETS_DIR,
                                                   "--seconds", "14", "--every", "700", "--input",
                                                   std::string(ZARBO_REPLAYS_DIR) + "/Level-0.txt", "--watch",
                                                   "*.SceneController.runEnded,*.SceneController.levelStats."
                                                   "levelStatus,LevelCompleteScreen.SceneObject.active"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("{\"tick\":700,\"t\":14.0,\"*.SceneController.runEnded\":true,"
                         "\"*.SceneController.levelStats.levelStatus\":3,"
                         "\"LevelCompleteScreen.SceneObject.active\":true}\n"),
              std::string::npos)
        << r.out;
}

} // namespace
