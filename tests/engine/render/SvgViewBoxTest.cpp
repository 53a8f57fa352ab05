/*
 * Tests turning an SVG drawing's viewBox into a rectangle in world units, from raw text up to a
 * sprite. Parse works on text and gives either a box or a message in `error`; Read takes a path
 * and puts it in front of the message; Sprite::FromSvg gives an empty result on failure and the
 * message goes to the log. Tests that need a real file write one to the test temp directory and
 * remove it at the end.
 */
#include "engine/render/SvgViewBox.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

// The process id keeps test processes that run side by side from overwriting each other's files.
// The stream is a temporary, so it is flushed and closed when its statement ends, before a reader
// gets the path.
std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "zarbo-svg-" + std::to_string(getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace

TEST(SvgViewBox, TheBoxComesFromTheViewBoxTurnedOverWithTheOriginAsPivot) {
    struct Case {
        const char* name;
        std::string text;
        Vec2 min, max;
    };
    // SVG's y runs down and the world's runs up, so the vertical range changes sign and its ends
    // swap: -2..1 becomes -1..2. In the second case 2.8 / 280 gives a scale of 0.01, which takes
    // -143..140 to -1.4..1.43.
    const Case cases[] = {
        {"view-box units are world units", R"(<svg viewBox="-1 -2 4 3"/>)", {-1, -1}, {3, 2}},
        {"width and height scale it",
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-140 -143 280 283" width="2.8" height="2.83">)",
         {-1.4f, -1.4f},
         {1.4f, 1.43f}},
        {"commas, px, single quotes and a prolog",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- drawn by hand -->\n<!DOCTYPE svg>\n"
         "<svg\n  width='20px' height='10px'\n  viewBox='0,0,200,+100'>",
         {0, -10},
         {20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto box = SvgViewBox::Parse(c.text, error);
        ASSERT_TRUE(box) << error;
        EXPECT_NEAR(box->rectMin.x, c.min.x, 1e-5f);
        EXPECT_NEAR(box->rectMin.y, c.min.y, 1e-5f);
        EXPECT_NEAR(box->rectMax.x, c.max.x, 1e-5f);
        EXPECT_NEAR(box->rectMax.y, c.max.y, 1e-5f);
    }
}

TEST(SvgViewBox, BadDrawingsAreToldWhatIsWrong) {
    struct Case {
        std::string text;
        const char* message;
    };
    // 1e999 is well formed but overflows even a double, and it gets the same message as a word in
    // place of a number.
    const Case cases[] = {
        {"", "empty file"},
        {"{\"shapes\": []}", "not an SVG drawing"},
        {"<svgx viewBox=\"0 0 1 1\">", "not an SVG drawing"},
        {"<!-- never closed <svg viewBox=\"0 0 1 1\">", "unterminated"},
        {"<svg width=\"1\" height=\"1\">", "has no viewBox"},
        {"<svg viewBox=\"0 0 1\">", "must be four numbers"},
        {"<svg viewBox=\"0 0 one 1\">", "must be four numbers"},
        {"<svg viewBox=\"0 0 1e999 1\">", "must be four numbers"},
        {"<svg viewBox=\"0 0 0 1\">", "positive width and height"},
        {"<svg viewBox=\"0 0 1 -1\">", "positive width and height"},
        {"<svg viewBox=\"0 0 1 1\" width=\"2\">", "both width and height"},
        {"<svg viewBox=\"0 0 1 1\" width=\"2mm\" height=\"2mm\">", "positive numbers of world units"},
        {"<svg viewBox=\"0 0 1 1\" width=\"-2\" height=\"2\">", "positive numbers of world units"},
        {"<svg viewBox=\"0 0 1 1\"", "not closed"},
        {"<svg viewBox=0 0 1 1>", "not quoted"},
        {"<svg viewBox>", "has no value"},
        {"<svg viewBox=\"0 0 1 1>", "not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(SvgViewBox::Parse(c.text, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(SvgViewBox, AFileThatIsMissingOrBadIsNamedAndItsSpriteLeftEmpty) {
    std::string error;
    EXPECT_FALSE(SvgViewBox::Read("/nonexistent/drawing.svg", error));
    EXPECT_EQ(error, "/nonexistent/drawing.svg: file not found");

    const std::string bad = WriteFile("bad.svg", "<svg viewBox=\"0 0 1\"></svg>");
    // The capture has to exist before FromSvg runs, since the reason for the failure is read from
    // the log.
    LogCapture log;
    EXPECT_FALSE(Sprite::FromSvg(bad));
    EXPECT_TRUE(log.Contains(bad + ": viewBox \"0 0 1\" must be four numbers")) << log.Lines().front();
    std::filesystem::remove(bad);
}

TEST(SvgViewBox, ADrawingMakesASpriteWithItsBoxAndNoTriangles) {
    // The scale is 1 / 100, so y from -100 to 50 turns over into -0.5 to 1.0.
    const std::string path =
        WriteFile("robot.svg", "<svg viewBox=\"-50 -100 100 150\" width=\"1\" height=\"1.5\"><rect/></svg>");
    const auto sprite = Sprite::FromSvg(path);
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->IsArt());
    EXPECT_EQ(sprite->ArtPath(), path);
    EXPECT_TRUE(sprite->Triangles().empty());
    EXPECT_FLOAT_EQ(sprite->RectMin().x, -0.5f);
    EXPECT_FLOAT_EQ(sprite->RectMin().y, -0.5f);
    EXPECT_FLOAT_EQ(sprite->RectMax().x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->RectMax().y, 1.0f);
    std::filesystem::remove(path);
}
