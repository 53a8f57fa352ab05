// The desktop program end to end, without a display: a screenshot of a fixture scene and of the scene
// it opens by itself, and the answers to bad arguments.

#ifdef ZARBO_APP_PATH

#include "app/core/GameSession.h"
#include "tests/app/OffscreenProgram.h"
#include "tests/app/StoredPng.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

using offscreen::RunZarbo;
using offscreen::TempPath;

const std::string kFixture = std::string(ZARBO_TEST_FIXTURES) + "/app/Robot.json";
// These repeat the "640x360" given to --size below and must change with it: the projection and the
// pixel loops rely on them.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Compares each colour channel on its own and ignores alpha. With tolerance 6, a red of 0x3f (63)
// matches 57 to 69.
bool Near(const uint8_t* px, int r, int g, int b, int tolerance) {
    return std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance &&
           std::abs(px[2] - b) <= tolerance;
}

// Where the robot's pivot lands on a kWidth x kHeight screen, in image pixels (origin top-left).
engine::Vec2 RobotOnScreen() {
    // Loads the fixture in this process and projects the pivot with the scene's own camera. No
    // frame is run here, while the program is given 5, so the caller searches a small box and not
    // one pixel.
    std::string error;
    auto session = app::GameSession::Open(ZARBO_ASSETS_DIR, ":memory:", error);
    EXPECT_TRUE(session) << error;
    engine::InputOf(session->World()).SetScreenSize(kWidth, kHeight);
    EXPECT_TRUE(session->LoadFirstScene(kFixture, error)) << error;
    const engine::SceneObject* robot = session->World().Find("Zarbo");
    const auto* camera = session->World().FindFirst<engine::Camera>();
    // The caller's check that x is above 0 stops the test on this empty result.
    if (!robot || !camera) return {};
    const engine::Vec3 p = camera->WorldToScreen(robot->GetTransform().Position());
    // Screen y counts up from the bottom and image rows count down from the top, so a y of 100
    // becomes row 260.
    return {p.x, kHeight - p.y};
}

// Checks the program's picture against a position worked out separately by RobotOnScreen, so the
// robot must be both drawn and in the right place.
TEST(DesktopProgram, ScreenshotShowsTheSceneWithTheRobotWhereTheCameraPutsIt) {
    const std::string png = TempPath("shot.png");
    const auto run =
        RunZarbo({"--scene", kFixture, "--size", "640x360", "--screenshot", png, "--frames", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto img = testpng::Read(png);
    std::filesystem::remove(png);
    ASSERT_TRUE(img) << "not a PNG the program writes";
    ASSERT_EQ(img->width, kWidth);
    ASSERT_EQ(img->height, kHeight);

    std::set<uint32_t> colours;
    // Packs red, green and blue into one number, so the blue 3f, 86, c6 becomes 0x3f86c6; each
    // pixel takes four bytes and the alpha is left out.
    for (size_t i = 0; i < img->rgba.size(); i += 4)
        colours.insert(uint32_t(img->rgba[i]) << 16 | uint32_t(img->rgba[i + 1]) << 8 | img->rgba[i + 2]);
    EXPECT_GT(colours.size(), 10u) << "the picture is nearly one flat colour";

    // The robot's body blue (#3f86c6) within a few pixels of its projected pivot, and nowhere far off.
    const engine::Vec2 at = RobotOnScreen();
    ASSERT_GT(at.x, 0.0f);
    // Counts matching pixels in a box whose right and bottom edges are excluded. The box is cut to
    // the image, so a robot near an edge cannot lead to a read outside it: a left edge of -3
    // becomes 0.
    auto blueWithin = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x)
                n += Near(img->At(x, y), 0x3f, 0x86, 0xc6, 6);
        return n;
    };
    const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y);
    EXPECT_GT(blueWithin(cx - 8, cy - 8, cx + 8, cy + 8), 20) << "no robot blue near " << cx << "," << cy;
    // The left third is columns 0 to 212 at full height; the fixture must keep the robot, and
    // anything else of this blue, out of it.
    EXPECT_EQ(blueWithin(0, 0, kWidth / 3, kHeight), 0) << "robot blue far from the robot";

    // The title's white letters at the top left.
    int white = 0;
    // A tolerance of 40 accepts channels from 215 up, which lets in slightly darkened letter
    // edges.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) white += Near(img->At(x, y), 255, 255, 255, 40);
    EXPECT_GT(white, 30) << "no title text";
}

// What `make play` opens: the preload scene, which goes on to the start screen at once.
TEST(DesktopProgram, WithoutASceneItOpensTheStartScreen) {
    const std::string png = TempPath("start.png");
    const auto run = RunZarbo({"--size", "640x360", "--screenshot", png, "--frames", "10"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto img = testpng::Read(png);
    std::filesystem::remove(png);
    ASSERT_TRUE(img) << "not a PNG the program writes";
    // Unlike blueWithin above, this does not cut the box to the image, so the boxes passed in must
    // lie inside 640x360.
    auto count = [&](int x0, int y0, int x1, int y1, int r, int g, int b) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Near(img->At(x, y), r, g, b, 8);
        return n;
    };
    // The title's cyan letters at the top, and the Play button at the right with its white label.
    EXPECT_GT(count(220, 30, 420, 90, 0x7d, 0xf9, 0xff), 200) << "no title";
    // The box is 30 by 32, or 960 pixels, so more than 800 means a nearly solid button face; the
    // label is looked for further right, from column 500.
    EXPECT_GT(count(450, 172, 480, 204, 0x2d, 0x3b, 0x4d), 800) << "no Play button";
    EXPECT_GT(count(500, 172, 560, 204, 255, 255, 255), 30) << "no Play label";
}

TEST(DesktopProgram, BadArgumentsAndMissingFilesExitWithOneLine) {
    // The second field is a piece of the expected message, not the whole line.
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::string emptyScene = TempPath("Empty.json");
    // The braces matter: with parentheses this would declare a variable named emptyScene. The
    // temporary creates an empty file and closes it at once.
    std::ofstream{emptyScene};
    const std::string notJson = TempPath("NotJson.json");
    // The text is 11 characters long and breaks off before a value, so the parser reports column
    // 12, one past the end; for the empty file it reports column 1.
    std::ofstream(notJson) << "{ \"scene\": ";
    const std::string folder = TempPath("Folder");
    std::filesystem::create_directories(folder);
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--scene", emptyScene, "--screenshot", TempPath("none.png")},
         "Empty.json: not JSON: parse error at line 1, column 1: "},
        {{"--scene", notJson, "--screenshot", TempPath("none.png")},
         "NotJson.json: not JSON: parse error at line 1, column 12: "},
        {{"--scene", folder, "--screenshot", TempPath("none.png")},
         folder + " is a folder, not a scene file"},
        {{"--size", "big"}, "--size"},
        {{"--scene", "NoSuchScene", "--screenshot", TempPath("none.png")}, "NoSuchScene.json"},
        {{"--assets", "/nonexistent-assets"}, "no assets folder at /nonexistent-assets"},
        {{"--input", "/nonexistent-input.txt", "--screenshot", TempPath("input.png")},
         "cannot read the input file /nonexistent-input.txt"},
        {{"--input", std::string(ZARBO_TEST_FIXTURES) + "/app/Robot.json", "--screenshot",
          TempPath("input.png")},
         "Robot.json:1: "},
        {{"--screenshot", "/nonexistent-folder/shot.png"},
         "cannot write the screenshot /nonexistent-folder/shot.png: no such folder"},
    };
    for (const auto& c : cases) {
        const auto run = RunZarbo(c.args);
        EXPECT_EQ(run.status, 2) << c.args[0] << ": " << run.err;
        // The program's own line comes last, after any log lines.
        const std::string last =
            run.err.substr(run.err.rfind("zarbo: ") == std::string::npos ? 0 : run.err.rfind("zarbo: "));
        EXPECT_NE(last.find(c.says), std::string::npos) << c.args[0] << ": " << run.err;
        // The first newline must also be the last character, which holds the message to exactly
        // one line.
        EXPECT_EQ(last.find('\n'), last.size() - 1) << c.args[0] << ": " << run.err;
    }
    // Removing a file that does not exist is no error here, so this holds whether or not a run
    // wrote the picture.
    std::filesystem::remove(TempPath("none.png"));
    std::filesystem::remove(emptyScene);
    std::filesystem::remove(notJson);
    std::filesystem::remove_all(folder);
}

// Without a display (and without asking for SDL's off-screen drawing) the program says why it cannot
// open a window instead of running without one.
TEST(DesktopProgram, WithoutADisplayItExitsWithSdlsReason) {
    // env takes the display variables and any SDL driver choice out of the environment the test
    // inherited. timeout ends the program after 10 seconds with a status other than 2, so a window
    // that does open fails the test instead of hanging it.
    const auto run = tools::test::ToolRun::Of(
        "/usr/bin/timeout", {"10", "/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                             "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
                             "ZARBO_DATA_DIR=" + TempPath("nodisplay"), ZARBO_APP_PATH, "--scene", kFixture});
    std::filesystem::remove_all(TempPath("nodisplay"));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("zarbo: cannot start the display: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("not available"), std::string::npos) << "SDL's own words: " << run.err;
}

// Both answers are looked for on standard output with status 0, whereas the refusals above are
// read from standard error with status 2.
TEST(DesktopProgram, HelpAndVersion) {
    const auto help = RunZarbo({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos) << help.out;
    const auto version = RunZarbo({"--version"});
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // text begins with "zarbo ".
    EXPECT_EQ(version.out.rfind("zarbo ", 0), 0u) << version.out;
}

} // namespace

#endif
