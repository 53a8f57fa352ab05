// The three programs on files that the JSON library cannot read: a value nested 80,000 deep (it used
// to overflow the stack while a message quoted it) and a number beyond double range (the library's
// out_of_range used to abort the program). Each is one line naming the file, and the program goes on
// or stops as it does for any file that is not JSON.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tools::test::ToolRun;

const std::string kSim = std::string(ZARBO_TEST_FIXTURES) + "/sim";

// Each test gets its own small assets folder with a good project file and crate template beside
// the unreadable files. The folder name depends only on the process id, so tests in one process
// reuse it in turn.
class UnreadableJson : public ::testing::Test {
protected:
    // The folders come first because copy_file does not create them. It also throws when the
    // target exists, so TearDown has to empty the folder before the next test.
    void SetUp() override {
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "templates");
        fs::copy_file(kSim + "/project.json", root_ / "project.json");
        fs::copy_file(kSim + "/templates/Crate.json", root_ / "templates/Crate.json");
        // Brackets are balanced, so depth is the only thing wrong with the value.
        const std::string deep = std::string(80000, '[') + std::string(80000, ']');
        // The raw string's line break and indent are part of the file, and the column expected
        // below counts them. Reindenting this literal moves that column.
        Write("scenes/Deep.json", R"({"scene": "Deep", "objects": [{"name": "A", "components": [
                                      {"type": "ParticleEffect", "duration": )" +
                                      deep + "}]}]}");
        Write("scenes/Overflow.json",
              R"({"scene": "Overflow", "objects": [{"name": "A", "position": [1e400, 0]}]})");
        Write("templates/Huge.json", R"({"name": "Huge", "position": [0, 1e400]})");
        Write("scenes/UsesHuge.json",
              R"({"scene": "UsesHuge", "objects": [{"name": "B", "template": "Huge"}]})");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // program is started. An existing file is replaced.
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(root_ / file, std::ios::binary) << text;
    }
    std::string File(const std::string& file) const { return (root_ / file).string(); }
    std::string Root() const { return root_.string(); }

    static ToolRun Sim(const std::vector<std::string>& args) { return ToolRun::Of(ZARBO_SIM_PATH, args); }
    static ToolRun Lint(const std::vector<std::string>& args) {
        return ToolRun::Of(ToolRun::Beside("zarbo-lint"), args);
    }

    const fs::path root_ = fs::temp_directory_path() / ("zarbo-unreadable-" + std::to_string(::getpid()));
};

TEST_F(UnreadableJson, ASceneFileIsOneErrorLineInTheRunnerAndTheChecker) {
    // Five levels are open before the first of the deep brackets, so the 252nd is level 257, the
    // first past the limit; 38 spaces, 39 characters and 252 brackets give column 329. In
    // Overflow, column 62 is where 1e400 starts.
    const std::pair<std::string, std::string> cases[] = {
        {"Deep", "parse error at line 2, column 329: nested too deeply (more than 256 levels)"},
        {"Overflow", "parse error at line 1, column 62: number overflow parsing '1e400'"},
    };
    for (const auto& [scene, error] : cases) {
        SCOPED_TRACE(scene);
        const std::string line = File("scenes/" + scene + ".json") + ": not JSON: " + error;
        const ToolRun sim = Sim({"--scene", scene, "--assets", Root(), "--ticks", "1"});
        EXPECT_EQ(sim.status, 2);
        // The runner puts the line on stderr after its own name and exits 2; the checker prints it
        // bare on stdout and exits 1, as for any problem it finds.
        EXPECT_EQ(sim.err, "zarbo-sim: " + line + "\n");
        const ToolRun lint = Lint({"--assets", Root(), scene});
        EXPECT_EQ(lint.status, 1);
        EXPECT_EQ(lint.out, line + "\n");
    }
}

TEST_F(UnreadableJson, ATemplateOrProjectFileIsOneErrorLineAndTheRestRuns) {
    const std::string huge = File("templates/Huge.json") +
                             ": not JSON: parse error at line 1, column 34: number overflow parsing '1e400'";
    const ToolRun sim = Sim({"--scene", "UsesHuge", "--assets", Root(), "--ticks", "1"});
    EXPECT_EQ(sim.status, 0);
    // A search, not an equality, since the runner may have more to say about an object whose
    // template could not be read.
    EXPECT_NE(sim.err.find("Assets: " + huge + "\n"), std::string::npos) << sim.err;
    const ToolRun lint = Lint({"--assets", Root(), "UsesHuge"});
    EXPECT_EQ(lint.status, 1);
    EXPECT_NE(lint.out.find(huge + "\n"), std::string::npos) << lint.out;

    // Replaces the good project file. The scene is now given by its path in the fixtures, so only
    // the project file is unreadable among what this run needs, and the exact match on stderr
    // shows that Huge.json, still in the folder, goes unmentioned.
    Write("project.json", R"({"fixedStep": 1e400})");
    const ToolRun project = Sim({"--scene", kSim + "/scenes/Sim.json", "--assets", Root(), "--ticks", "1"});
    EXPECT_EQ(project.status, 0);
    EXPECT_EQ(project.err,
              "Assets: " + File("project.json") +
                  ": not JSON: parse error at line 1, column 15: number overflow parsing '1e400'\n");
}

#ifdef ZARBO_APP_PATH
// The variables go through env because ToolRun::Of passes arguments only; they let the program run
// without a display or sound device.
TEST_F(UnreadableJson, TheDesktopProgramSaysSoAndDoesNotCrash) {
    const std::string png = File("shot.png");
    for (const char* scene : {"scenes/Deep.json", "scenes/Overflow.json", "scenes/UsesHuge.json"}) {
        SCOPED_TRACE(scene);
        const ToolRun run =
            ToolRun::Of("/usr/bin/env", {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                         "ZARBO_DATA_DIR=" + File("data"), ZARBO_APP_PATH, "--assets", Root(),
                                         "--scene", File(scene), "--screenshot", png, "--frames", "2"});
        // Either status is accepted, as the three scenes fail at different places; a crash would
        // give another one.
        EXPECT_TRUE(run.status == 0 || run.status == 2) << run.status << run.err;
        EXPECT_NE(run.err.find("not JSON: parse error at line "), std::string::npos) << run.err;
    }
}
#endif

} // namespace
