/*
 * Checks how outlines become triangles and how sprites are read, from JSON text and from the
 * shipped files. Tessellator::Polygon is judged by area: the triangles together must cover as much
 * as the outline encloses. The reading tests capture the log, since a bad shape is reported and
 * skipped while the rest of the sprite survives.
 */
#include "engine/render/Sprite.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace engine;

namespace {
// Half the cross product of two sides, taken without its sign, so the winding of a triangle does
// not matter. Overlapping triangles count twice and would push the sum above the outline's area.
float AreaOf(const std::vector<FlatTriangle>& triangles) {
    float sum = 0;
    for (const auto& t : triangles)
        sum += std::fabs((t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (t.b.y - t.a.y)) / 2;
    return sum;
}
} // namespace

TEST(Sprite, PolygonsFillExactlyTheirOutline) {
    // An area of 0 means that none was worked out by hand, and the test then uses the shoelace sum
    // instead.
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        float area;
    };
    const Case cases[] = {
        {"clockwise square", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4},
        {"concave L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5},
        {"star",
         {{0, 3},
          {1, 1},
          {3, 1},
          {1.5f, -0.5f},
          {2, -3},
          {0, -1.5f},
          {-2, -3},
          {-1.5f, -0.5f},
          {-3, 1},
          {-1, 1}},
         0},
        {"collinear points and a repeated closing point",
         {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FlatTriangle> out;
        ASSERT_TRUE(Tessellator::Polygon(c.outline, Color::Red(), out));
        float shoelace = 0;
        for (size_t i = 0; i < c.outline.size(); ++i) {
            const Vec2 a = c.outline[i];
            // The modulo joins the last point to the first. The star adds up to -29, negative
            // because it runs clockwise, so its area is 14.5.
            const Vec2 b = c.outline[(i + 1) % c.outline.size()];
            shoelace += a.x * b.y - b.x * a.y;
        }
        EXPECT_NEAR(AreaOf(out), c.area > 0 ? c.area : std::fabs(shoelace) / 2, 1e-4f);
    }
}

TEST(Sprite, ShapesSitAroundThePivotAndBadShapesAreReportedAlone) {
    LogCapture log;
    const auto json = Json::parse(R"({
        "pivot": [1, 1],
        "shapes": [
            {"polygon": [[0, 0], [2, 0], [2, 2], [0, 2]], "color": "#ff000080"},
            {"circle": [1, 1], "radius": -1},
            {"polygon": [[0, 0], [2, 2], [2, 0], [0, 2]]},
            {"stroke": [[0, 1], [4, 1]], "width": 0.5, "color": "#00ff00"},
            {"circle": [1, 1], "radius": 0.5, "color": "blue"}
        ]})");
    const auto sprite = Sprite::FromJson(json, "sprites/test.json");
    ASSERT_TRUE(sprite);
    // The pivot (1, 1) is taken off each point: the square then covers -1 to 1 both ways, and the
    // stroke runs from x = -1 to 3. The stroke is 0.5 wide, so it reaches only 0.25 up and down
    // and adds nothing to the height.
    EXPECT_EQ(sprite->RectMin(), (Vec2{-1, -1}));
    EXPECT_EQ(sprite->RectMax(), (Vec2{3, 1}));
    EXPECT_NEAR(sprite->Triangles().front().color.a, 128.0f / 255.0f, 1e-6f);
    // One report for each of shapes 1, 2 and 4; the square and the stroke go through without any.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains("sprites/test.json: shapes[1]: circle needs a positive radius"));
    EXPECT_TRUE(log.Contains("sprites/test.json: shapes[2]: polygon has no area or crosses itself"));
    EXPECT_TRUE(log.Contains("sprites/test.json: shapes[4]: color must be"));
}

TEST(Sprite, NotASpriteIsReported) {
    LogCapture log;
    EXPECT_FALSE(Sprite::FromJson(Json::parse("[1, 2]"), "sprites/list.json"));
    EXPECT_TRUE(log.Contains("sprites/list.json: expected an object with a \"shapes\" list"));
    AssetDatabase assets(ZARBO_ASSETS_DIR);
    EXPECT_FALSE(Sprite::Load(assets, "no-such-sprite"));
}

TEST(Sprite, EveryShippedSpriteLoadsCleanlyAndADrawingWinsOverAShapeSprite) {
    AssetDatabase assets(ZARBO_ASSETS_DIR);
    // The game and the templates ask for these by name.
    for (const char* name : {"ui-white", "background-grid"})
        EXPECT_TRUE(assets.Exists("sprites", name)) << name;
    for (const char* name : {"zarbo", "zarbo-barrel", "laser-bolt", "crystal"})
        EXPECT_TRUE(assets.Exists("art", name, ".svg")) << name;
    // A name found in both folders is loaded twice, and both times the drawing must win, so IsArt
    // depends only on whether the SVG exists.
    for (const char* folder : {"sprites", "art"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(ZARBO_ASSETS_DIR) + "/" + folder)) {
            const std::string name = entry.path().stem().string();
            SCOPED_TRACE(name);
            LogCapture log;
            const auto sprite = Sprite::Load(assets, name);
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->IsArt(), assets.Exists("art", name, ".svg"));
            // A drawing is kept as a picture and has no triangles, while a shape sprite must have
            // some.
            EXPECT_EQ(sprite->Triangles().empty(), sprite->IsArt());
            EXPECT_GT(sprite->RectMax().x - sprite->RectMin().x, 0.0f);
            EXPECT_GT(sprite->RectMax().y - sprite->RectMin().y, 0.0f);
            // The message after << is only evaluated when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        }
    }
    // A name from scene data never reaches outside the art folder.
    LogCapture log;
    // From the art folder this path would lead back to the zarbo drawing, which was found above,
    // so it is the form of the name that makes the load fail and not a missing file.
    EXPECT_FALSE(Sprite::Load(assets, "../art/zarbo"));
}
