/*
 * Loads project.json through an AssetDatabase and checks what ProjectSettings keeps and what it
 * logs. The first test reads the game's own file and passes the result on to a World; the others
 * write small files into a temporary folder and load those. A LogCapture is created before each
 * Load, so the lines written during loading can be compared with the values that stayed at their
 * defaults.
 */
#include "engine/data/ProjectSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

TEST(SceneProjectSettings, TheGamesProjectListsItsScenesLayersAndTags) {
    AssetDatabase assets(ZARBO_ASSETS_DIR);
    LogCapture log;
    const ProjectSettings project = ProjectSettings::Load(assets);
    EXPECT_TRUE(log.Lines().empty());
    // Fatal on purpose: the checks below index up to scenes[14], so a shorter list must end the
    // test here.
    ASSERT_EQ(project.scenes.size(), 15u);
    EXPECT_EQ(project.scenes[0], "assets/scenes/Preload.json");
    EXPECT_EQ(project.scenes[2], "assets/scenes/LevelSelection.json");
    EXPECT_EQ(project.scenes[13], "assets/scenes/Level-10.json");
    EXPECT_EQ(project.scenes[14], "assets/scenes/Gallery.json");
    EXPECT_EQ(project.LayerOf("Platforms"), 9);
    EXPECT_LT(project.LayerOf("Shootables"), 16);
    EXPECT_LT(project.LayerOf("Player"), 16);
    EXPECT_EQ(project.LayerOf(""), -1);
    for (const char* tag : {"metal", "mirror", "landable", "corner", "fire"})
        EXPECT_NE(std::find(project.tags.begin(), project.tags.end(), tag), project.tags.end()) << tag;

    World world;
    project.ApplyTo(world);
    EXPECT_EQ(world.SceneList(), project.scenes);
    EXPECT_EQ(world.GetTime().fixedDeltaTime, 0.02f);
}

TEST(SceneProjectSettings, BadMembersAreLoggedAndKeepTheirDefaults) {
    // The process id keeps test processes running at the same time from sharing a folder.
    const auto dir = std::filesystem::temp_directory_path() / ("zarbo-project-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string layers;
    // Builds 33 quoted names, "L0" to "L32", with a comma before each but the first. That is one
    // more than the 32 layers allowed, so "L32" is dropped and "L31" keeps index 31.
    for (int i = 0; i < 33; ++i) layers += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(dir / "project.json")
        << R"({"scenes":"Level-0","fixedStep":0,"gravity":[0,-2],"layers":[)" << layers << "]}";
    AssetDatabase assets(dir.string());
    LogCapture log;
    const ProjectSettings project = ProjectSettings::Load(assets);
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(project.scenes.empty());
    EXPECT_EQ(project.fixedStep, 0.02f);
    EXPECT_EQ(project.gravity, (Vec2{0, -2}));
    EXPECT_EQ(project.layers.size(), 32u);
    EXPECT_EQ(project.LayerOf("L31"), 31);
    // One line each for scenes, fixedStep and the 33rd layer. The two-number gravity is valid and
    // adds none.
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains("project.json: scenes: expected an array, got \"Level-0\""));
    EXPECT_TRUE(log.Contains("project.json: fixedStep: must be above 0"));
    EXPECT_TRUE(log.Contains("project.json: layers: only 32 layers exist"));
}

TEST(SceneProjectSettings, TheStorePageIsAWebAddressOrNone) {
    const auto dir = std::filesystem::temp_directory_path() / ("zarbo-store-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const struct {
        const char* given;
        bool kept;
    } cases[] = {
        {"https://zarbo.example/store?id=7", true},
        {"http://zarbo.example/store", false},
        {"https://zarbo.example/a page", false},
        {"https://zarbo.example/\\n--flag", false},
        {"file:///etc/passwd", false},
        {"https://", false},
    };
    for (const auto& c : cases) {
        // The text is pasted into the JSON unescaped, so the case with a backslash and an n
        // becomes an address with a real line break once parsed.
        std::ofstream(dir / "project.json") << R"({"storePage":")" << c.given << R"("})";
        // A new database for each case, because a database reads a file once and would not see the
        // rewritten project.json.
        AssetDatabase assets(dir.string());
        LogCapture log;
        const ProjectSettings project = ProjectSettings::Load(assets);
        EXPECT_EQ(project.storePage.empty(), !c.kept) << c.given;
        EXPECT_EQ(log.Contains("project.json: storePage: expected an https:// address"), !c.kept) << c.given;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace engine
