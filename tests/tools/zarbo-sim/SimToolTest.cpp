// zarbo-sim as a program: its text, its exit status and its one-line errors.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Runs the simulator on small fixture scenes and compares its exit status, standard output and
// standard error with what is expected, mostly to the letter. Good runs must exit 0 and print JSON
// lines closed by an "end" line; bad arguments and files must exit 2 with a single line that
// starts with the program's name. Scenes and inputs needed by one test alone are written to a
// temporary folder named after the process, so that test processes running side by side do not
// share it.
const std::string kFixtures = ZARBO_TEST_FIXTURES;
// Serves as an assets folder of its own: the scene "Sim" is scenes/Sim.json under it, and
// replay.txt lies beside that folder.
const std::string kSim = kFixtures + "/sim";

using tools::test::ToolRun;

ToolRun RunSim(const std::vector<std::string>& args) {
    return ToolRun::Of(ZARBO_SIM_PATH, args);
}

// Puts a valid scene and assets folder before the given arguments, so that in the error cases only
// the added arguments can be at fault.
std::vector<std::string> Base(std::vector<std::string> more) {
    std::vector<std::string> args{"--scene", "Sim", "--assets", kSim};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The same arguments, seed and input must give the same bytes twice. The text is then compared as
// a whole, which also fixes the order of the keys and that an object that does not exist is
// watched as null rather than refused. With --every 5, 0.3 seconds print ticks 5, 10 and 15.
TEST(SimTool, RunsAreByteIdenticalAndWatchNestedMembers) {
    const auto args =
        Base({"--seconds", "0.3", "--every", "5", "--seed", "9", "--input", kSim + "/replay.txt", "--watch",
              "Stack/Box/Lid.Transform.position.y,Box.SceneObject.active,Level Floor.SceneObject.active,"
              "Nobody.Transform.position"});
    const ToolRun first = RunSim(args);
    const ToolRun second = RunSim(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(
        first.out,
        "{\"tick\":5,\"t\":0.1,\"Stack/Box/Lid.Transform.position.y\":1.25,\"Box.SceneObject.active\":false,"
        "\"Level Floor.SceneObject.active\":true,\"Nobody.Transform.position\":null}\n"
        "{\"tick\":10,\"t\":0.2,\"Stack/Box/Lid.Transform.position.y\":1.25,\"Box.SceneObject.active\":false,"
        "\"Level Floor.SceneObject.active\":true,\"Nobody.Transform.position\":null}\n"
        "{\"tick\":15,\"t\":0.3,\"Stack/Box/Lid.Transform.position.y\":1.25,\"Box.SceneObject.active\":false,"
        "\"Level Floor.SceneObject.active\":true,\"Nobody.Transform.position\":null}\n"
        // The replay's frame lines made one frame 0.05 s long and the last ones 0.0125 s.
        "{\"end\":true,\"ticks\":15,\"t\":0.3125,\"scene\":\"Sim\",\"frames\":17,\"runTime\":0.3125,"
        "\"Stack/Box/Lid.Transform.position.y\":1.25,\"Box.SceneObject.active\":false,"
        "\"Level Floor.SceneObject.active\":true,\"Nobody.Transform.position\":null}\n");
}

// --ticks is a lower bound, since a frame that has begun is finished: 6 are asked for and 7 are
// run. Three frames of 0.05 s make 0.15 s, which holds seven whole ticks of 0.02 s.
TEST(SimTool, ARunByPathAndTickCountEndsWithTheFrameOfTheLastTick) {
    const ToolRun r = RunSim({"--scene", kSim + "/scenes/Sim.json", "--assets", kSim, "--ticks", "6", "--fps",
                              "20", "--watch", "Stack.Transform.position", "--bench"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line, last;
    int count = 0;
    while (std::getline(lines, line)) {
        last = line;
        ++count;
    }
    // Without --every each tick prints its line, so there are seven of them and the end line.
    EXPECT_EQ(count, 8); // frames of 0.05 s hold 2, 3 and 2 ticks: tick 6 falls in the third
    EXPECT_EQ(last, R"({"end":true,"ticks":7,"t":0.15,"scene":"Sim","frames":3,"runTime":0.15,)"
                    R"("Stack.Transform.position":[3.0,1.0,0.0]})");
    // The timing goes to standard error, which keeps standard output the same with or without
    // --bench.
    EXPECT_NE(r.err.find("bench: 3 frames, 7 ticks: "), std::string::npos) << r.err;
}

TEST(SimTool, AFrameLongerThanTheDesktopProgramRunsIsCutToItsLongest) {
    // A billion-second frame used to hang in the effect's emission loop.
    const auto dir =
        std::filesystem::temp_directory_path() / ("zarbo-sim-long-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string scene = (dir / "Sparks.json").string();
    const std::string input = (dir / "input.txt").string();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the simulator opens it.
    std::ofstream(scene) << R"({"scene": "Sparks", "objects": [{"name": "Sparks", "components": [
                                 {"type": "ParticleEffect", "duration": 0.5, "emissionRate": 20}]}]})";
    std::ofstream(input) << "0 frame 1e9\n";
    const ToolRun r = RunSim({"--scene", scene, "--assets", kSim, "--seconds", "0.2", "--input", input});
    // Removed before the first assertion, as a failed ASSERT leaves the test at once.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // 0.1 s, then frames of 1/60 s.
    EXPECT_TRUE(r.out.ends_with(
        "\n{\"end\":true,\"ticks\":10,\"t\":0.2,\"scene\":\"Sparks\",\"frames\":7,\"runTime\":0.2}\n"))
        << r.out;
}

TEST(SimTool, BadArgumentsScenesAndInputFilesExitTwoWithOneLine) {
    const auto dir = std::filesystem::temp_directory_path() / ("zarbo-sim-bad-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string badInput = (dir / "bad.txt").string();
    std::ofstream(badInput) << "# fine\n0 key down space\n0.5 key sideways space\n";
    const std::string badCall = (dir / "call.txt").string();
    // The first line is valid and the second is due only at 0.1 s. This file is not among the
    // cases below, because they demand an empty standard output.
    std::ofstream(badCall) << "0 key down Right\n0.1 call Stack.Transform.Nothing\n";
    const std::string emptyScene = (dir / "Empty.json").string();
    // Makes a file of no bytes. The braces matter: with parentheses this would declare a variable
    // called emptyScene.
    std::ofstream{emptyScene};
    const std::string folderScene = (dir / "Folder.json").string();
    // A folder whose name ends like a scene file's: the path exists, but there is nothing to read
    // as a scene.
    std::filesystem::create_directories(folderScene);

    struct Case {
        std::vector<std::string> args;
        // An empty message means that only the program's name at the start is checked, for errors
        // whose text depends on a path.
        const char* message;
    };
    const Case cases[] = {
        {{}, "--scene is required"},
        {{"--scene"}, "--scene needs a value"},
        {Base({"--seconds", "1", "--loud"}), "unknown argument \"--loud\""},
        {Base({}), "give one of --seconds and --ticks"},
        {Base({"--seconds", "1", "--ticks", "5"}), "give one of --seconds and --ticks"},
        {Base({"--seconds", "soon"}), "--seconds: expected seconds, 0 or more, got \"soon\""},
        {Base({"--ticks", "-3"}), "--ticks: expected a whole number of ticks, got \"-3\""},
        {Base({"--seconds", "1", "--fps", "0"}),
         "--fps: expected frames per second from 1 to 1000, got \"0\""},
        {Base({"--seconds", "1", "--fps", "1e-9"}),
         "--fps: expected frames per second from 1 to 1000, got \"1e-9\""},
        {Base({"--seconds", "1", "--fps", "1001"}),
         "--fps: expected frames per second from 1 to 1000, got \"1001\""},
        {Base({"--seconds", "1", "--every", "0"}), "--every: expected a whole number above 0, got \"0\""},
        {Base({"--seconds", "1", "--screen", "1280"}), "--screen: expected WIDTHxHEIGHT, got \"1280\""},
        {Base({"--seconds", "1", "--pref", "difficulty"}), "--pref: expected KEY=VALUE, got \"difficulty\""},
        {Base({"--seconds", "1", "--seed", "x"}), "--seed: expected a whole number, got \"x\""},
        {Base({"--seconds", "1", "--watch", "Stack.Transform"}),
         "--watch: bad watch \"Stack.Transform\": expected Object.Component.field[.member...]"},
        {Base({"--seconds", "1", "--input", badInput}), "" /* checked below: names the file and line 3 */},
        {Base({"--seconds", "1", "--input", (dir / "none.txt").string()}), ""},
        {{"--scene", "Nowhere", "--assets", kSim, "--seconds", "1"}, ""},
        {{"--scene", "NotJson", "--assets", kFixtures + "/scene-data", "--seconds", "1"}, ""},
        {{"--scene", emptyScene, "--assets", kSim, "--seconds", "1"}, ""},
        {{"--scene", folderScene, "--assets", kSim, "--seconds", "1"}, ""},
        {{"--scene", "Sim", "--assets", (dir / "no-assets").string(), "--seconds", "1"}, ""},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        const ToolRun r = RunSim(c.args);
        EXPECT_EQ(r.status, 2) << joined;
        // Nothing on standard output shows that the error was found before the first tick was
        // printed, even when it lies in the input file.
        EXPECT_TRUE(r.out.empty()) << joined;
        // Must come before the next check: on empty text, find gives npos and size() - 1 wraps
        // round to the same value, so the comparison would hold.
        ASSERT_FALSE(r.err.empty()) << joined;
        // The first line break is also the last character, so there is exactly one line and it is
        // ended.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << joined << ": " << r.err;
        if (*c.message)
            EXPECT_EQ(r.err, std::string("zarbo-sim: ") + c.message + "\n") << joined;
        else
            EXPECT_TRUE(r.err.starts_with("zarbo-sim: ")) << r.err;
    }
    // From here on, the cases left open in the table are run again for the texts that name a file.
    const ToolRun bad = RunSim(Base({"--seconds", "1", "--input", badInput}));
    EXPECT_EQ(bad.err,
              "zarbo-sim: " + badInput + ":3: expected key down|up NAME: \"0.5 key sideways space\"\n");
    // A call that cannot be made is found when it is due: the ticks before it were printed.
    const ToolRun call = RunSim(Base({"--seconds", "1", "--input", badCall}));
    EXPECT_EQ(call.status, 2);
    EXPECT_EQ(call.err, "zarbo-sim: " + badCall +
                            ":2: no Transform on \"Stack\": \"0.1 call Stack.Transform.Nothing\"\n");
    const ToolRun notJson =
        RunSim({"--scene", "NotJson", "--assets", kFixtures + "/scene-data", "--seconds", "1"});
    EXPECT_NE(notJson.err.find("NotJson.json: not JSON"), std::string::npos) << notJson.err;
    const ToolRun empty = RunSim({"--scene", emptyScene, "--assets", kSim, "--seconds", "1"});
    EXPECT_NE(empty.err.find("Empty.json: not JSON: "), std::string::npos) << empty.err;
    EXPECT_NE(empty.err.find("unexpected end of input"), std::string::npos)
        << "the parse error: " << empty.err;
    const ToolRun folder = RunSim({"--scene", folderScene, "--assets", kSim, "--seconds", "1"});
    EXPECT_EQ(folder.err, "zarbo-sim: " + folderScene + " is a folder, not a scene file\n");
    std::filesystem::remove_all(dir);
}

// The frame rate's range holds its ends, and nothing past them (a tiny rate would run for ever).
TEST(SimTool, FramesPerSecondFromOneToAThousandRunOthersAreRefused) {
    // Both ends belong to the range. At 1000 frames a second a frame is far shorter than a tick,
    // so many frames pass without one.
    for (const char* fps : {"1", "1000"}) {
        const ToolRun r = RunSim(Base({"--ticks", "3", "--fps", fps}));
        EXPECT_EQ(r.status, 0) << fps << ": " << r.err;
    }
    // These all read as numbers, so it is the range that refuses them. "nan" compares false with
    // everything: a check for below 1 or above 1000 would let it through, one for lying inside the
    // range does not. The message repeats the text as it was typed.
    for (const char* fps : {"0.999", "1000.5", "nan", "inf", "-60"}) {
        const ToolRun r = RunSim(Base({"--ticks", "3", "--fps", fps}));
        EXPECT_EQ(r.status, 2) << fps;
        EXPECT_EQ(r.err, "zarbo-sim: --fps: expected frames per second from 1 to 1000, got \"" +
                             std::string(fps) + "\"\n");
    }
}

TEST(SimTool, HelpAndVersionAnswer) {
    // Answered without a scene, though --scene is required for a run.
    const ToolRun help = RunSim({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: zarbo-sim --scene NAME|PATH")) << help.out;
    EXPECT_NE(help.out.find("--fields"), std::string::npos) << help.out;
    const ToolRun version = RunSim({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("zarbo-sim ")) << version.out;
    // One line only: the first line break is the last character.
    EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << version.out;
}

// The listing of a game component: every field with its type and value when made, then the operations.
TEST(SimTool, FieldsListsAComponentsFieldsTypesValuesAndOperations) {
    // Needs neither a scene nor an assets folder, just the name of the component type.
    const ToolRun r = RunSim({"--fields", "SceneController"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        // Columns are padded: compare with single spaces.
        std::string squeezed;
        // Keeps the first space of each group, the indent included, so "  robotHealth   int  100"
        // becomes " robotHealth int 100".
        for (char c : line)
            if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
        lines.push_back(squeezed);
    }
    // Compares whole lines, so a wrong type or value fails even when the field's name is there.
    auto has = [&](const std::string& wanted) {
        return std::find(lines.begin(), lines.end(), wanted) != lines.end();
    };
    EXPECT_TRUE(lines.front().starts_with("SceneController: watch as OBJECT.SceneController.FIELD")) << r.out;
    // Members of a record are listed by their dotted path after the record itself, and an array
    // shows its length and its values.
    for (const char* wanted :
         {" robotHealth int 100", " player reference to an object null", " healthHUD reference to Image null",
          " explosionTemplate template null", " levelStats record", " levelStats.levelName text \"\"",
          " levelStats.medalsWon array[3] of bool [false,false,false]", "operations:", " PauseGame()",
          " AttemptPickup(int)"})
        EXPECT_TRUE(has(wanted)) << "missing \"" << wanted << "\" in\n" << r.out;

    // Type names must match exactly. A near miss, here in lower case and cut short, is refused
    // with the closest name as a hint.
    const ToolRun unknown = RunSim({"--fields", "scenecontrol"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "zarbo-sim: no component type \"scenecontrol\"; did you mean SceneController\n");
}

} // namespace
