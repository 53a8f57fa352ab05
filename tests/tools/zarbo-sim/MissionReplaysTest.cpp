// Each mission level's kept replay through zarbo-sim, as a level designer runs it at the easiest
// difficulty, and the level's icon on the level-selection screen.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using tools::test::ToolRun;

// Plays a level from its recorded input and, in a run of its own, reads the level's icon on the
// selection screen. Both tests take their expectations from the same row, and the scene's name
// leads to the replay file and to the icon. The icon's status line is not in the row but worked
// out from the price. The end of a replay is read just once, at the last tick, so a row's seconds
// must cover the whole way to the completion screen.
struct Mission {
    std::string scene;
    int seconds; // the completion screen shows by then
    int crystals;
    std::string name;
    std::string category;
    int price; // crystals to unlock it
};

// GoogleTest prints a parameter with this operator when it finds one, and as raw bytes otherwise.
// The lookup goes by the argument's type, so the operator has to stay in Mission's namespace.
std::ostream& operator<<(std::ostream& out, const Mission& mission) {
    return out << mission.scene;
}

class MissionReplays : public ::testing::TestWithParam<Mission> {};

TEST_P(MissionReplays, TheReplayEndsWithTheLevelCompletedAndEveryCrystal) {
    const Mission& m = GetParam();
    // At 50 ticks a second, 22 seconds make 1100 ticks. --every gets the full length too, so the
    // only tick line is the last one.
    const int ticks = m.seconds * 50;
    const ToolRun r =
        ToolRun::Of(ZARBO_SIM_PATH,
                    {"--scene", m.scene, "--assets", ZARBO_ASSETS_DIR, "--pref", "difficulty=1", "--seconds",
                     std::to_string(m.seconds), "--every", std::to_string(ticks), "--input",
                     std::string(ZARBO_REPLAYS_DIR) + "/" + m.scene + ".txt", "--watch",
                     "*.SceneController.runEnded,*.SceneController.levelStats.levelStatus,"
                     "*.SceneController.levelStats.jewelsCollected,LevelCompleteScreen.SceneObject.active"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("{\"tick\":" + std::to_string(ticks) + ",\"t\":" + std::to_string(m.seconds) +
                         ".0,\"*.SceneController.runEnded\":true,"
                         "\"*.SceneController.levelStats.levelStatus\":3,"
                         "\"*.SceneController.levelStats.jewelsCollected\":" +
                         std::to_string(m.crystals) + ",\"LevelCompleteScreen.SceneObject.active\":true}\n"),
              std::string::npos)
        << r.out;
}

// On a first start the icon shows the name, the category, and that it was never played or its price.
TEST_P(MissionReplays, TheLevelSelectionShowsTheLevelWithItsNameCategoryAndPrice) {
    const Mission& m = GetParam();
    const std::string icon = "Level Selection Canvas/Scroll View/Viewport/Content/" + m.scene + " icon";
    // A price of 12 gives "12 crystals to unlock"; a level without a price says instead that it
    // was never played.
    const std::string status =
        m.price == 0 ? std::string("Not attempted") : std::to_string(m.price) + " crystals to unlock";
    const ToolRun r =
        ToolRun::Of(ZARBO_SIM_PATH,
                    {"--scene", "LevelSelection", "--assets", ZARBO_ASSETS_DIR, "--seconds", "1", "--every",
                     "50", "--watch",
                     icon + "/name.Text.text," + icon + "/category.Text.text," + icon + "/status.Text.text," +
                         icon + ".LevelStats.levelPersistedStats.jewelsToUnlockLevel"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"" + icon + "/name.Text.text\":\"" + m.name + "\",\"" + icon +
                         "/category.Text.text\":\"" + m.category + "\",\"" + icon + "/status.Text.text\":\"" +
                         status + "\",\"" + icon + ".LevelStats.levelPersistedStats.jewelsToUnlockLevel\":" +
                         std::to_string(m.price) + "}"),
              std::string::npos)
        << r.out;
}

// Texts are compared to the letter: the space that ends Level-5's category is part of what the
// icon must show. A new row needs a replay file named after its scene.
INSTANTIATE_TEST_SUITE_P(
    SimTool, MissionReplays,
    ::testing::Values(Mission{"Level-1", 22, 10, "Rapid tunnel trail", "Tunnel complex", 0},
                      Mission{"Level-2", 64, 15, "Laser tracker valley", "Volcanic valley", 0},
                      Mission{"Level-3", 60, 12, "Help from your enemies", "Tunnel complex", 12},
                      Mission{"Level-4", 70, 13, "An inverted dream", "Giant cavern", 13},
                      Mission{"Level-5", 70, 15, "Gear traversal", "Arthrorexian machinery ", 16}),
    [](const ::testing::TestParamInfo<Mission>& mission) {
        std::string name = mission.param.scene;
        // Takes out the first hyphen, which GoogleTest does not allow in a name. A scene without
        // one would make find return npos and erase throw std::out_of_range.
        name.erase(name.find('-'), 1);
        return name;
    });

} // namespace
