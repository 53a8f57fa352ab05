// The kept replays of the mission levels through zarbo-sim, as a level designer runs them at the easiest
// difficulty, and each level's icon on the level-selection screen of a first start.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using tools::test::ToolRun;

// Runs zarbo-sim over a table of levels, two tests to a row, and looks for one exact piece of JSON
// in what it prints. A row holds the scene, the results its replay must end with and the texts its
// icon must show; the scene's name also picks the replay file and the icon's path. The first test
// plays the level itself, the second opens the selection screen without any input.
struct LevelReplay {
    std::string scene;
    // Whole seconds by which the replay has reached the completion screen.
    int seconds;
    int crystals;
    std::string name;
    std::string category;
    // The icon's status line on a first start, and the crystals that unlock the level.
    std::string status;
    int price;
};

class LevelReplays : public ::testing::TestWithParam<LevelReplay> {};

TEST_P(LevelReplays, TheReplayEndsWithTheLevelCompletedAndEveryCrystal) {
    const LevelReplay& l = GetParam();
    // The simulation makes 50 ticks a second, so 15 seconds are 750 ticks. The same number goes to
    // --every, so the state is printed at the last tick and not before.
    const int ticks = l.seconds * 50;
    const ToolRun r =
        ToolRun::Of(ZARBO_SIM_PATH,
                    {"--scene", l.scene, "--assets", ZARBO_ASSETS_DIR, "--pref", "difficulty=1", "--seconds",
                     std::to_string(l.seconds), "--every", std::to_string(ticks), "--input",
                     std::string(ZARBO_REPLAYS_DIR) + "/" + l.scene + ".txt", "--watch",
                     "*.SceneController.runEnded,*.SceneController.levelStats.levelStatus,"
                     "*.SceneController.levelStats.jewelsCollected,LevelCompleteScreen.SceneObject.active"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Matched from the tick to the closing brace. The comma after the crystals keeps an expected
    // 10 from passing on 100, and the ".0" is there because whole seconds print as "15.0".
    EXPECT_NE(r.out.find("{\"tick\":" + std::to_string(ticks) + ",\"t\":" + std::to_string(l.seconds) +
                         ".0,\"*.SceneController.runEnded\":true,"
                         "\"*.SceneController.levelStats.levelStatus\":3,"
                         "\"*.SceneController.levelStats.jewelsCollected\":" +
                         std::to_string(l.crystals) + ",\"LevelCompleteScreen.SceneObject.active\":true}\n"),
              std::string::npos)
        << r.out;
}

TEST_P(LevelReplays, TheLevelSelectionShowsTheLevelWithItsNameCategoryAndPrice) {
    const LevelReplay& l = GetParam();
    const std::string icon = "Level Selection Canvas/Scroll View/Viewport/Content/" + l.scene + " icon";
    const ToolRun r =
        ToolRun::Of(ZARBO_SIM_PATH,
                    {"--scene", "LevelSelection", "--assets", ZARBO_ASSETS_DIR, "--seconds", "1", "--every",
                     "50", "--watch",
                     icon + "/name.Text.text," + icon + "/category.Text.text," + icon + "/status.Text.text," +
                         icon + ".LevelStats.levelPersistedStats.jewelsToUnlockLevel"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The keys stand in the order in which --watch names them. The closing brace ends the price,
    // so an expected 12 does not match 120.
    EXPECT_NE(r.out.find("\"" + icon + "/name.Text.text\":\"" + l.name + "\",\"" + icon +
                         "/category.Text.text\":\"" + l.category + "\",\"" + icon + "/status.Text.text\":\"" +
                         l.status + "\",\"" + icon +
                         ".LevelStats.levelPersistedStats.jewelsToUnlockLevel\":" + std::to_string(l.price) +
                         "}"),
              std::string::npos)
        << r.out;
}

INSTANTIATE_TEST_SUITE_P(Missions, LevelReplays,
                         ::testing::Values(LevelReplay{"Level-1", 15, 10, "Rapid tunnel trail",
                                                       "Tunnel complex", "Not attempted", 0},
                                           LevelReplay{"Level-3", 60, 12, "Help from your enemies",
                                                       "Tunnel complex", "12 crystals to unlock", 12}),
                         [](const ::testing::TestParamInfo<LevelReplay>& instance) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so the hyphen goes: "Level-1" becomes "Level1".
                             std::string name = instance.param.scene;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

} // namespace
