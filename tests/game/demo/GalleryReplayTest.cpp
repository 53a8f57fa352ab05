// The kept gallery run (replays/Gallery.txt) through zarbo-sim: Right shows every stand's camera in
// turn and wraps back to the first, Left wraps the other way, Up and Down change the robot's look, and
// Escape goes back to the start screen. Each half-second line must show the expected camera alone.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using tools::test::ToolRun;

std::vector<std::string> CameraPaths() {
    std::ifstream file(std::string(ZARBO_ASSETS_DIR) + "/scenes/Gallery.json");
    const json scene = json::parse(file);
    std::vector<std::string> paths;
    for (const json& object : scene["objects"])
        if (object.value("name", "") == "Cameras")
            for (const json& camera : object["children"])
                paths.push_back("Cameras/" + camera["name"].get<std::string>() + ".SceneObject.active");
    return paths;
}

TEST(Gallery, TheKeptRunShowsEveryStandsCameraInTurnAndGoesBack) {
    const std::vector<std::string> cameras = CameraPaths();
    ASSERT_EQ(cameras.size(), 32u);
    std::string watch = "gallery.CameraAndMaterialCycler.currentVariant";
    for (const std::string& c : cameras) watch += "," + c;
    const ToolRun r = ToolRun::Of(
        ZARBO_SIM_PATH, {"--scene", "Gallery", "--assets", ZARBO_ASSETS_DIR, "--seconds", "19", "--every",
                         "25", "--input", std::string(ZARBO_REPLAYS_DIR) + "/Gallery.txt", "--watch", watch});
    ASSERT_EQ(r.status, 0) << r.err;

    // After m presses of Right (line m), camera m % 32; then Left (31), Right (0).
    std::vector<int> expected;
    for (size_t m = 1; m <= cameras.size(); ++m) expected.push_back(static_cast<int>(m % cameras.size()));
    expected.push_back(static_cast<int>(cameras.size()) - 1);
    expected.push_back(0);
    const std::vector<int> looks = {1, 2, 1};

    std::istringstream lines(r.out);
    std::string line;
    size_t seen = 0;
    json end;
    while (std::getline(lines, line)) {
        const json j = json::parse(line);
        if (j.contains("end")) {
            end = j;
            break;
        }
        if (seen < expected.size()) {
            for (size_t i = 0; i < cameras.size(); ++i)
                EXPECT_EQ(j[cameras[i]], static_cast<int>(i) == expected[seen]) << cameras[i] << "\n" << line;
        } else if (seen - expected.size() < looks.size()) {
            EXPECT_EQ(j["gallery.CameraAndMaterialCycler.currentVariant"], looks[seen - expected.size()])
                << line;
        }
        ++seen;
    }
    EXPECT_GE(seen, expected.size() + looks.size()) << r.out;
    EXPECT_EQ(end.value("scene", ""), "StartScreen") << "Escape went back";
}

} // namespace
