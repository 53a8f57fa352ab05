/*
 * Tests what an Image puts into a DrawList: how much of its rectangle a part fill covers, how a
 * sprite is stretched and tinted, and how an SVG drawing is textured. Each test places an element
 * through UIWorld, sets the image up, draws it straight into a fresh list without running a frame,
 * and measures the resulting triangles in pixels, which are twice the reference units.
 */
#include "UIFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {
// Sums the triangles, three vertices each. The absolute value makes winding irrelevant, and
// overlapping triangles count twice, so a fill that drew a region twice would show up as too much
// area. Writing the bound as i + 2 keeps an empty list from wrapping around.
float Area(const DrawList& list) {
    float sum = 0;
    const auto& v = list.Vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
}

float MaxX(const DrawList& list) {
    float m = -1e9f;
    for (const auto& v : list.Vertices()) m = std::max(m, v.position.x);
    return m;
}
} // namespace

TEST(UIImage, FillAmountIsClampedAndShowsThatShareOfTheImage) {
    test::UIWorld ui;
    // 100 x 100 reference units = 200 x 200 pixels from (20, 20).
    Image* image = ui.Element("bar", {10, 10}, {100, 100})->Find<Image>();
    struct Case {
        FillMethod method;
        float amount;
        float shown; // share of the area drawn
        float maxX;  // right-most pixel drawn
    };
    // A horizontal fill ends at 20 + 0.25 * 200 = 70. The radial rows all expect 220 because even
    // the one-eighth slice already touches the right edge; there the area, 0.125 * 40000 = 5000,
    // tells the amounts apart.
    const Case cases[] = {
        {FillMethod::Horizontal, 0.25f, 0.25f, 70}, {FillMethod::Horizontal, 1.7f, 1, 220},
        {FillMethod::Horizontal, -0.5f, 0, 0},      {FillMethod::Horizontal, std::nanf(""), 0, 0},
        {FillMethod::Radial, 0.25f, 0.25f, 220},    {FillMethod::Radial, 0.5f, 0.5f, 220},
        {FillMethod::Radial, 0.625f, 0.625f, 220},  {FillMethod::Radial, 0.125f, 0.125f, 220}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " " << c.amount);
        image->SetFillMethod(c.method);
        image->SetFillAmount(c.amount);
        // NaN fails both comparisons, so these also show that a NaN amount was replaced and not
        // stored.
        EXPECT_GE(image->FillAmount(), 0.0f);
        EXPECT_LE(image->FillAmount(), 1.0f);
        DrawList list(1600, 900);
        image->Draw(list);
        EXPECT_NEAR(Area(list), c.shown * 200 * 200, 1.0f);
        // With nothing drawn MaxX returns its -1e9 start value, so an empty fill has no edge to
        // compare.
        if (c.shown > 0) {
            EXPECT_NEAR(MaxX(list), c.maxX, 1e-3f);
        }
    }
}

TEST(UIImage, SpriteIsStretchedOverTheRectAndTintsAboveOneSaturate) {
    test::UIWorld ui;
    Image* image = ui.Element("icon", {0, 0}, {50, 25})->Find<Image>();
    const auto json = Json::parse(
        R"({"shapes": [{"polygon": [[-3, -1], [3, -1], [3, 1], [-3, 1]], "color": "#80808080"}]})");
    image->SetSprite({"wide", Sprite::FromJson(json, "wide")});
    // Tint multiplies the shape's colour: 128 / 255 * 248 is about 124.5 and is cut to exactly 1,
    // while blue stays 0 and alpha, times 1, stays 128 / 255.
    image->SetColor({248, 248, 0, 1});
    DrawList list(1600, 900);
    image->Draw(list);
    EXPECT_NEAR(Area(list), 100 * 50, 1e-2f);
    for (const auto& v : list.Vertices()) {
        EXPECT_EQ(v.color.r, 1.0f);
        EXPECT_EQ(v.color.b, 0.0f);
        EXPECT_NEAR(v.color.a, 128.0f / 255, 1e-6f);
    }
}

TEST(UIImage, ADrawingCoversTheRectAndAPartFillCutsItsPictureWithIt) {
    const std::string path = ::testing::TempDir() + "zarbo-icon-" + std::to_string(getpid()) + ".svg";
    std::ofstream(path) << R"(<svg viewBox="-50 -50 100 100" width="1" height="1"></svg>)";
    const auto drawing = Sprite::FromSvg(path);
    // Removed before the assertion, so a failed load leaves no file behind; drawing below works
    // from the sprite already in memory.
    std::filesystem::remove(path);
    ASSERT_TRUE(drawing);
    test::UIWorld ui;
    // 100 x 100 reference units = 200 x 200 pixels from (20, 20).
    Image* image = ui.Element("bar", {10, 10}, {100, 100})->Find<Image>();
    image->SetSprite({"icon", drawing});
    for (float fill : {1.0f, 0.25f}) {
        SCOPED_TRACE(fill);
        image->SetFillAmount(fill);
        DrawList list(1600, 900);
        image->Draw(list);
        ASSERT_FALSE(list.Commands().empty());
        for (const DrawCommand& c : list.Commands()) EXPECT_EQ(c.art, drawing.get());
        EXPECT_NEAR(Area(list), fill * 200 * 200, 1.0f);
        // The picture's u runs left to right with the rectangle and its v from the top down, so the cut
        // edge shows the picture only as far as the fill reaches.
        for (const DrawVertex& v : list.Vertices()) {
            EXPECT_NEAR(v.uv.x, (v.position.x - 20) / 200, 1e-4f);
            EXPECT_NEAR(v.uv.y, 1 - (v.position.y - 20) / 200, 1e-4f);
        }
        EXPECT_NEAR(MaxX(list), 20 + fill * 200, 1e-3f);
    }
}
