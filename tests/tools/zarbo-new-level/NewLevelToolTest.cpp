// A new level as a designer makes one: zarbo-new-level writes it from the level skeleton, the designer
// adds a floor and an exit, zarbo-lint finds nothing, and two lines of input roll the robot into the
// exit under the project's own gravity.

#include "tests/tools/ToolRun.h"

#include "engine/data/AssetDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using tools::test::ToolRun;

// The destructor removes the folder even when an ASSERT leaves the test early. Both tests use the
// same path, so each has to be done with it before the next one starts.
struct TempDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zarbo-new-level-" + std::to_string(::getpid()));
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
    // Returns a string, and / binds tighter than +, so dir / "Taken.json" + " exists" appends to
    // the finished path.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

ToolRun NewLevel(const std::vector<std::string>& args) {
    const std::string tool = ToolRun::Beside("zarbo-new-level");
    EXPECT_TRUE(std::filesystem::exists(tool)) << "build zarbo-new-level first: " << tool;
    return ToolRun::Of(tool, args);
}

// With exceptions off, a missing or broken file gives a discarded value that is neither an object
// nor equal to one, so the caller's check fails instead of the parser throwing.
engine::Json Read(const std::string& file) {
    std::ifstream in(file);
    return engine::Json::parse(in, nullptr, false);
}

TEST(NewLevelTool, ASkeletonLevelWithAFloorAndAnExitLintsCleanAndTwoLinesOfInputCompleteIt) {
    const TempDir dir;
    const std::string scene = dir / "Sandbox.json";
    const ToolRun made = NewLevel({"--out", scene, "Sandbox"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(made.out.starts_with("wrote " + scene + "\n")) << made.out;

    engine::Json level = Read(scene);
    // Has to stop the test here, since the lookups by key below need an object.
    ASSERT_TRUE(level.is_object());
    EXPECT_EQ(level["template"], "LevelSkeleton");
    EXPECT_FALSE(level.contains("gravity")) << "a new level falls as the project says";
    // The collider reaches 25 to each side and 1 up and down from (15, -1), so the floor runs from
    // x = -10 to 40 with its top at y = 0. The mesh uses the same four corners, split into two
    // triangles.
    level["objects"].push_back(engine::Json::parse(R"({
        "name": "Floor", "tag": "landable", "layer": "Platforms", "position": [15, -1, 0],
        "components": [
          {"type": "PolygonCollider", "paths": [[[-25, -1], [25, -1], [25, 1], [-25, 1]]]},
          {"type": "MeshShape", "vertices": [[-25, -1, 0], [25, -1, 0], [25, 1, 0], [-25, 1, 0]],
           "triangles": [0, 1, 2, 0, 2, 3], "color": "#5b6470"}]})"));
    // At x = 30 the exit stands over the floor, 10 units before its right end.
    level["objects"].push_back(
        engine::Json::parse(R"({"name": "Level Exit", "template": "LevelExit", "position": [30, 1.6, 0]})"));
    // The stream is a temporary and closes at once, so the checker and the runner read the
    // complete file.
    std::ofstream(scene) << level.dump(2);

    const ToolRun lint = ToolRun::Of(ToolRun::Beside("zarbo-lint"), {scene});
    EXPECT_EQ(lint.status, 0) << lint.out << lint.err;
    EXPECT_EQ(lint.out, "");

    const std::string input = dir / "Sandbox.txt";
    // Holds right from 2.2 to 6 seconds, 3.8 seconds in all, and leaves 2 of the run's 8 seconds
    // for the level to finish.
    std::ofstream(input) << "2.2 key down right\n6 key up right\n";
    const ToolRun run = ToolRun::Of(
        ZARBO_SIM_PATH, {"--scene", scene, "--seconds", "8", "--every", "1000", "--input", input, "--watch",
                         "*.SceneController.runEnded,*.SceneController.levelStats.levelStatus,"
                         "LevelCompleteScreen.SceneObject.active"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Only the end of the output counts, so the last line must show the finished state. Status 3
    // is "completed", and the keys come in the order given to --watch.
    EXPECT_TRUE(run.out.ends_with(",\"*.SceneController.runEnded\":true,"
                                  "\"*.SceneController.levelStats.levelStatus\":3,"
                                  "\"LevelCompleteScreen.SceneObject.active\":true}\n"))
        << run.out;
}

TEST(NewLevelTool, RefusesBadNamesAndNeverOverwrites) {
    const TempDir dir;
    std::ofstream(dir / "Taken.json") << "{}";
    struct Case {
        std::vector<std::string> args;
        // Without the tool's name, which the check below puts in front.
        std::string message;
    };
    // The rows with bad names still pass --out, so a name let through by mistake would write into
    // the temporary folder and not among the game's scenes.
    const Case cases[] = {
        {{}, "name the level, for example Level-3"},
        {{"--out", dir / "x.json", "../Level-3"},
         "\"../Level-3\" is not a scene name: use letters, digits, - and _, as in Level-3"},
        {{"--out", dir / "x.json", "Level 3"},
         "\"Level 3\" is not a scene name: use letters, digits, - and _, as in Level-3"},
        {{"--out", dir / "Taken.json", "Taken"}, dir / "Taken.json" + " exists; it is left as it is"},
        {{"--assets", dir / "none", "Level-3"}, "no assets folder " + dir / "none"},
        {{"--loud", "Level-3"}, "unknown argument \"--loud\""},
        {{"Level-3", "Level-4"}, "one NAME only, got \"Level-3\" and \"Level-4\""},
    };
    for (const Case& c : cases) {
        const ToolRun r = NewLevel(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        // The newline after the message makes the whole first line match, while more text may
        // follow it.
        EXPECT_TRUE(r.err.starts_with("zarbo-new-level: " + c.message + "\n")) << r.err;
    }
    // Still the empty object written above, so the refusal came before anything was written to the
    // file.
    EXPECT_EQ(Read(dir / "Taken.json"), engine::Json::object());

    EXPECT_TRUE(NewLevel({"--help"}).out.starts_with("usage: zarbo-new-level"));
    EXPECT_TRUE(NewLevel({"--version"}).out.starts_with("zarbo-new-level "));
}

} // namespace
