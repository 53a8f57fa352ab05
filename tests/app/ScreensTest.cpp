// Each screen of the game as the program draws it off screen: the start screen, the level selection,
// Level-0 with its HUD, and Level-0 paused, completed and failed. Each picture is checked for the
// regions a player sees there (titles, the shared button look, the drawn robot, the HUD), not pixel for
// pixel, so the art may change without the tests changing.

#ifdef ZARBO_APP_PATH

#include "app/core/GameSession.h"
#include "tests/app/OffscreenProgram.h"
#include "tests/app/StoredPng.h"

#include "engine/core/MathUtil.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>

namespace {

using testpng::CountNear;
using testpng::CountWhere;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
const std::string kScreens = std::string(ZARBO_TEST_FIXTURES) + "/app/screens/";

struct Box {
    int x0, y0, x1, y1;
};

testpng::Image Shoot(const std::string& name, std::vector<std::string> args, int frames) {
    const std::string png = offscreen::TempPath(name + ".png");
    args.insert(args.end(), {"--size", "640x360", "--screenshot", png, "--frames", std::to_string(frames)});
    const auto run = offscreen::RunZarbo(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "the program said something while drawing " << name;
    auto img = testpng::Read(png);
    std::filesystem::remove(png);
    EXPECT_TRUE(img) << name << ": not a PNG the program writes";
    return img ? *img : testpng::Image{};
}

int Cyan(const testpng::Image& img, Box b) {
    return CountNear(img, b.x0, b.y0, b.x1, b.y1, 0x7d, 0xf9, 0xff);
}

// A button as every screen draws it: the face in the style's slate, and under it the bevel's darker
// edge, which a flat rectangle does not have.
void ExpectButton(const testpng::Image& img, Box b, const char* which) {
    const int area = (b.x1 - b.x0) * (b.y1 - b.y0);
    EXPECT_GT(CountNear(img, b.x0, b.y0, b.x1, b.y1, 0x2d, 0x3b, 0x4d, 6), area / 2)
        << which << ": no button face";
    EXPECT_GT(CountNear(img, b.x0, b.y0, b.x1, b.y1, 0x15, 0x1d, 0x29, 8), b.x1 - b.x0)
        << which << ": the button has no bevelled edge";
}

// A drawn picture rather than flat shapes: blue with many shades (gradients and smooth edges).
void ExpectShadedBlue(const testpng::Image& img, Box b, int atLeast, const char* which) {
    std::set<int> shades;
    const int blue = CountWhere(img, b.x0, b.y0, b.x1, b.y1, [&](int r, int g, int bl) {
        const bool is = bl > r + 50 && bl > g + 15;
        if (is) shades.insert(r << 16 | g << 8 | bl);
        return is;
    });
    EXPECT_GT(blue, atLeast) << which;
    EXPECT_GT(shades.size(), 25u) << which << ": flat colour, not the drawing";
}

// Where the robot stands after `frames` sixtieths of Level-0, in image pixels.
Box AroundTheRobot(int frames, int half) {
    std::string error;
    auto session = app::GameSession::Open(ZARBO_ASSETS_DIR, ":memory:", error);
    EXPECT_TRUE(session) << error;
    if (!session) return {};
    engine::InputOf(session->World()).SetScreenSize(kWidth, kHeight);
    EXPECT_TRUE(session->LoadFirstScene("Level-0", error)) << error;
    for (int i = 0; i < frames; ++i) session->RunFrame(1.0f / 60.0f);
    const engine::SceneObject* robot = session->World().Find("Zarbo");
    const auto* camera = session->World().FindFirst<engine::Camera>();
    if (!robot || !camera) return {};
    const engine::Vec3 p = camera->WorldToScreen(robot->GetTransform().Position());
    const int x = static_cast<int>(p.x), y = static_cast<int>(kHeight - p.y);
    return {x - half, y - half, x + half, y + half};
}

TEST(Screens, TheStartScreenShowsTheTitleTheDrawnRobotAndTheButtons) {
    const auto img = Shoot("start", {}, 300);
    EXPECT_GT(Cyan(img, {220, 30, 420, 90}), 800) << "no title";
    ExpectButton(img, {450, 170, 606, 206}, "Play");
    ExpectButton(img, {450, 262, 606, 298}, "Exit");
    ExpectShadedBlue(img, {335, 160, 405, 215}, 400, "the robot on the slope");
}

TEST(Screens, TheSelectionShowsTheTitleTheCentredLevelsPanelAndTheButtons) {
    const auto img = Shoot("selection", {"--scene", "LevelSelection"}, 120);
    EXPECT_GT(Cyan(img, {240, 5, 400, 25}), 200) << "no title";
    // The centred level's panel, in the selection's colour, with the drawn panel's edge.
    EXPECT_GT(CountNear(img, 200, 30, 440, 335, 0xc2, 0xce, 0x00, 30), 2000) << "no centred panel";
    ExpectButton(img, {5, 336, 78, 356}, "Back");
}

TEST(Screens, Level0ShowsTheDrawnRobotAndTheHud) {
    const auto img = Shoot("level-0", {"--scene", "Level-0"}, 240);
    EXPECT_GT(CountNear(img, 32, 9, 136, 19, 0x38, 0xd4, 0x5a), 600) << "no health bar";
    ExpectShadedBlue(img, AroundTheRobot(240, 20), 150, "the robot");
    // The HUD's health icon is drawn too: a red cross on a shaded disc.
    std::set<int> shades;
    CountWhere(img, 8, 5, 28, 25,
               [&](int r, int g, int b) { return shades.insert(r << 16 | g << 8 | b).second; });
    EXPECT_GT(shades.size(), 25u) << "the health icon is flat";
}

TEST(Screens, PausedTheLevelDimsUnderTheTitleAndTheButtons) {
    const auto img = Shoot("pause", {"--scene", "Level-0", "--input", kScreens + "Pause.txt"}, 240);
    EXPECT_GT(CountNear(img, 250, 90, 390, 125, 255, 255, 255, 30), 300) << "no PAUSED";
    ExpectButton(img, {124, 192, 244, 232}, "Resume");
    EXPECT_LT(CountNear(img, 32, 9, 136, 19, 0x38, 0xd4, 0x5a), 50) << "the HUD is not dimmed";
}

TEST(Screens, CompletedTheLevelShowsItsPanelAndTheButtons) {
    const auto img = Shoot(
        "complete", {"--scene", "Level-0", "--input", std::string(ZARBO_REPLAYS_DIR) + "/Level-0.txt"}, 960);
    EXPECT_GT(Cyan(img, {200, 5, 430, 35}), 400) << "no LEVEL COMPLETE";
    EXPECT_GT(CountNear(img, 126, 38, 370, 347, 0xc8, 0xd4, 0xe0, 12), 1500) << "no level panel";
    ExpectButton(img, {420, 145, 540, 185}, "Continue");
}

TEST(Screens, FailedTheLevelShowsTheRedTitleAndTheButtons) {
    const auto img = Shoot("failed", {"--scene", "Level-0", "--input", kScreens + "Failure.txt"}, 480);
    EXPECT_GT(
        CountWhere(img, 200, 90, 440, 125, [](int r, int g, int b) { return r > 180 && g < 140 && b < 140; }),
        500)
        << "no LEVEL FAILED";
    ExpectButton(img, {192, 192, 312, 232}, "Restart");
}

// Every drawing in assets/art/ in a grid, each fitted to its cell: the program rasterises them all
// without a word and each cell shows its picture.
TEST(Screens, EveryDrawingIsRasterisedAndShown) {
    engine::AssetDatabase assets(ZARBO_ASSETS_DIR);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZARBO_ASSETS_DIR) + "/art"))
        names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    ASSERT_GT(names.size(), 40u);

    // Under a camera 10 units away (60 degrees of view), the screen is 20.5 x 11.5 units.
    constexpr int kColumns = 10;
    const int rows = static_cast<int>(names.size() + kColumns - 1) / kColumns;
    const float cellW = 20.0f / kColumns;
    const float cellH = 11.0f / static_cast<float>(rows);
    engine::Json objects = engine::Json::array();
    objects.push_back(
        {{"name", "Main Camera"},
         {"position", {0, 0, -10}},
         {"components", {{{"type", "Camera"}, {"fieldOfView", 60}, {"backgroundColor", "#202830"}}}}});
    std::vector<engine::Vec3> centres;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto sprite = engine::Sprite::Load(assets, names[i]);
        ASSERT_TRUE(sprite && sprite->IsArt()) << names[i];
        const engine::Vec2 size = sprite->RectMax() - sprite->RectMin();
        const float scale = std::min(0.8f * cellW / size.x, 0.8f * cellH / size.y);
        // A beam as long as the laser's is thickened to show.
        const float scaleY = std::max(scale, 0.2f * cellH / size.y);
        const engine::Vec2 middle = (sprite->RectMin() + sprite->RectMax()) * 0.5f;
        const engine::Vec3 centre{-10.0f + cellW * (static_cast<float>(i % kColumns) + 0.5f),
                                  5.5f - cellH * (static_cast<float>(i / kColumns) + 0.5f), 0.0f};
        centres.push_back(centre);
        objects.push_back(
            {{"name", names[i]},
             {"position", {centre.x - middle.x * scale, centre.y - middle.y * scaleY, 0}},
             {"scale", {scale, scaleY, 1}},
             {"components", {{{"type", "SpriteRenderer"}, {"sprite", {{"sprite", names[i]}}}}}}});
    }
    const std::string folder = offscreen::TempPath("drawings");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Drawings.json")
        << engine::Json{{"scene", "Drawings"}, {"objects", objects}}.dump();
    const auto img = Shoot("drawings", {"--scene", folder + "/Drawings.json"}, 2);
    std::filesystem::remove_all(folder);
    ASSERT_EQ(img.width, kWidth);

    // Each cell's middle, where the camera puts it, differs from the background.
    const float pixelsPerUnit = kHeight / (2 * 10 * std::tan(30 * engine::kRadiansPerDegree));
    for (size_t i = 0; i < names.size(); ++i) {
        const int x = static_cast<int>(kWidth / 2 + centres[i].x * pixelsPerUnit);
        const int y = static_cast<int>(kHeight / 2 - centres[i].y * pixelsPerUnit);
        const int hw = static_cast<int>(cellW * pixelsPerUnit * 0.4f),
                  hh = static_cast<int>(cellH * pixelsPerUnit * 0.4f);
        EXPECT_GT(CountWhere(img, x - hw, y - hh, x + hw, y + hh,
                             [](int r, int g, int b) {
                                 return std::abs(r - 0x20) + std::abs(g - 0x28) + std::abs(b - 0x30) > 24;
                             }),
                  20)
            << names[i] << " is not drawn";
    }
}

} // namespace

#endif
