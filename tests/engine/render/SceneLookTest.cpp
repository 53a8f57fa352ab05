/*
 * Checks how a look is read from JSON: which surface answers for a tag, how a backdrop layer is
 * cut into shaded triangles, and what stands in when the data is bad. Most tests hand JSON text
 * straight to SceneLook::FromJson, while the last two go through Load and an AssetDatabase, over a
 * temporary folder and over the shipped assets. A LogCapture has to exist before the look is read,
 * because the reports are made during the reading.
 */
#include "engine/render/SceneLook.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

// Built with the defaults alone, so it is the yardstick for a look that could not be read.
const SurfaceLook kPlain;

// A look file under a folder of its own, read through the asset database as the game reads it.
struct LookFolder {
    // The process id keeps test processes running at the same time out of each other's files. Two
    // LookFolders alive in one process would share the folder, and the first to go would delete it
    // for both.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zarbo-look-" + std::to_string(::getpid()));
    // Makes the root as well as looks. An ofstream does not create folders, so Write depends on
    // this having run.
    LookFolder() { std::filesystem::create_directories(root / "looks"); }
    ~LookFolder() { std::filesystem::remove_all(root); }
    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the text is on disk before a test loads it.
        std::ofstream(root / "looks" / (name + ".json")) << text;
    }
};

} // namespace

TEST(SceneLook, SurfacesAreChosenByTagAndEveryOtherTagTakesThePlainOne) {
    LogCapture log;
    const auto look = SceneLook::FromJson(Json::parse(R"({
        "surfaces": [{"tag": "metal", "top": "#ff0000"}, {"tag": "mirror", "top": "#00ff00"},
                     {"tag": "landable", "top": "#0000ff"}],
        "plain": {"top": "#ffffff", "edgeWidth": 0.5}})"),
                                          "looks/test.json");
    EXPECT_EQ(look->ForTag("metal").top, Color::Red());
    EXPECT_EQ(look->ForTag("mirror").top, (Color{0, 1, 0, 1}));
    EXPECT_EQ(look->ForTag("landable").top, (Color{0, 0, 1, 1}));
    // An unknown tag, a tag from no list and the empty tag all have to fall through to the plain
    // surface.
    for (const char* other : {"Untagged", "corner", ""}) {
        EXPECT_EQ(look->ForTag(other).top, Color::White()) << other;
        EXPECT_EQ(look->ForTag(other).edgeWidth, 0.5f) << other;
    }
    EXPECT_TRUE(log.Lines().empty());
}

// The square runs from -1 to 1, so with a repeat of 2 each copy is 1 wide: the polygon's x of 0 to
// 1 lands on -1 to 0 and on 0 to 1.
TEST(SceneLook, LayerShapesRepeatAcrossTheSquareShadedFromTheirTopToTheirBottom) {
    const auto look = SceneLook::FromJson(Json::parse(R"({"layers": [
        {"depth": 50, "top": "#000000", "bottom": "#ffffff", "repeat": 2,
         "shapes": [{"polygon": [[0, -1], [1, -1], [0.5, 0]], "top": "#ff0000", "bottom": "#0000ff"}]},
        {"depth": 20, "shapes": []}]})"),
                                          "looks/test.json");
    ASSERT_EQ(look->Layers().size(), 2u);
    EXPECT_EQ(look->Layers()[0].depth, 50.0f);
    const auto& triangles = look->LayerTriangles(0);
    // The fill's bands, bottom to top, then the triangle once in each half of the square.
    const size_t fill = 2 * SceneLook::kFillBands;
    ASSERT_EQ(triangles.size(), fill + 2);
    // Each band is two triangles, so i / 2 is the band and i - 2 is the matching triangle of the
    // band below. The bottom is white and the top black, so red must fall from band to band.
    for (size_t i = 0; i < fill; ++i) {
        const ShadedTriangle& t = triangles[i];
        EXPECT_TRUE(t.ca == t.cb && t.cb == t.cc) << "band " << i / 2 << " is of one colour";
        if (i >= 2) {
            EXPECT_LT(t.ca.r, triangles[i - 2].ca.r) << "darker towards the black top";
        }
    }
    // The limits leave some room because a band has a single colour, which need not be exactly
    // that of the fill's end.
    EXPECT_GT(triangles.front().ca.r, 0.95f);
    EXPECT_LT(triangles[fill - 1].ca.r, 0.05f);
    for (size_t i : {fill, fill + 1}) {
        const ShadedTriangle& t = triangles[i];
        const float left = i == fill ? -1.0f : 0.0f;
        // The corner at y = 0 is the top of the shape and so pure red; the two at y = -1 are its
        // bottom and pure blue. The colours belong to the shape's own height, not to that of the
        // layer.
        for (auto [p, c] : {std::pair{t.a, t.ca}, std::pair{t.b, t.cb}, std::pair{t.c, t.cc}}) {
            EXPECT_GE(p.x, left);
            EXPECT_LE(p.x, left + 1.0f);
            EXPECT_EQ(c, p.y == 0.0f ? Color::Red() : (Color{0, 0, 1, 1}));
        }
    }
    EXPECT_TRUE(look->LayerTriangles(1).empty()); // clear fill, no shapes: nothing
}

TEST(SceneLook, BadDataIsReportedWithTheFileAndWhereAndTheDefaultsStandIn) {
    // The message is only a part of the expected report, looked up with Contains, so a case may
    // stop short of the full wording.
    struct Case {
        const char* what;
        const char* json;
        const char* message;
    };
    // The case too dear to draw keeps both counts at their limit of 64: one triangle repeated 64 x
    // 64 times makes 4096, just over the 4000 allowed.
    const Case cases[] = {
        {"a colour that is not one", R"({"plain": {"top": "grey"}})", "looks/bad.json: plain.top:"},
        {"an unknown member", R"({"plain": {"colour": "#ffffff"}})",
         "looks/bad.json: plain.colour: unknown field"},
        {"a negative rim", R"({"surfaces": [{"tag": "metal", "edgeWidth": -1}]})",
         "looks/bad.json: surfaces.0.edgeWidth: -1 is below 0"},
        {"a layer in front of the scene", R"({"layers": [{"depth": -5}]})",
         "looks/bad.json: layers.0.depth: -5 is not behind the scene; using 40"},
        {"too many repeats", R"({"layers": [{"repeat": 100000}]})",
         "looks/bad.json: layers.0.repeat: 100000 is outside 1 to 64; using 64"},
        {"no rows", R"({"layers": [{"rows": 0}]})",
         "looks/bad.json: layers.0.rows: 0 is outside 1 to 64; using 1"},
        {"a layer too dear to draw",
         R"({"layers": [{"repeat": 64, "rows": 64, "shapes": [{"polygon": [[0, -1], [1, -1], [0.5, 1]]}]}]})",
         "looks/bad.json: layers.0: more than 4000 triangles; the rest from shapes.0 on left out"},
        {"a shape that crosses itself",
         R"({"layers": [{"shapes": [{"polygon": [[0, 0], [1, 1], [1, 0], [0, 1]]}]}]})",
         "looks/bad.json: layers.0.shapes.0.polygon: needs three or more points"},
        {"a shape of two points", R"({"layers": [{"shapes": [{"polygon": [[0, 0], [1, 1]]}]}]})",
         "looks/bad.json: layers.0.shapes.0.polygon: needs three or more points"},
        {"not an object", R"([1, 2, 3])", "looks/bad.json: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case, so that a report from an earlier one cannot satisfy this
        // one.
        LogCapture log;
        const auto look = SceneLook::FromJson(Json::parse(c.json), "looks/bad.json");
        // The checks below dereference the look, so a null one has to end the test here.
        ASSERT_TRUE(look);
        EXPECT_TRUE(log.Contains(c.message)) << (log.Lines().empty() ? "(nothing)" : log.Lines().front());
        // Whatever was wrong, what stands in can be drawn.
        EXPECT_GE(look->ForTag("metal").edgeWidth, 0.0f);
        for (const BackdropLayerLook& layer : look->Layers()) {
            EXPECT_GT(layer.depth, 0.0f);
            EXPECT_GE(layer.repeat, 1);
            EXPECT_LE(layer.repeat, BackdropLayerLook::kMostRepeats);
        }
    }
}

TEST(SceneLook, AMissingOrUnreadableFileIsNamedAndReadsAsThePlainLook) {
    LookFolder folder;
    // The text stops in the middle of an object, so parsing fails; "absent" is never written, so
    // there the file itself is missing. Both must end in the same report and the same look.
    folder.Write("broken", "{ \"plain\": ");
    AssetDatabase assets(folder.root.string());
    for (const char* name : {"broken", "absent"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        const auto look = SceneLook::Load(assets, name);
        ASSERT_TRUE(look);
        EXPECT_TRUE(log.Contains(assets.PathOf("looks", name) + ": no look could be read"));
        EXPECT_EQ(look->ForTag("metal").top, kPlain.top);
        EXPECT_TRUE(look->Layers().empty());
    }
}

TEST(SceneLook, EveryShippedLookLoadsCleanlyWithTwoOrThreeLayers) {
    AssetDatabase assets(ZARBO_ASSETS_DIR);
    // Counted so that an empty looks folder cannot pass unnoticed. Adding or removing a shipped
    // look means changing the number at the end.
    size_t looks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZARBO_ASSETS_DIR) + "/looks")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        LogCapture log;
        const auto look = SceneLook::Load(assets, name);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        EXPECT_GE(look->Layers().size(), 2u);
        EXPECT_LE(look->Layers().size(), 3u);
        // ForTag answers with the plain surface when a tag has no entry, so comparing the tag of
        // the answer shows that the look has an entry of its own for it.
        for (const char* tag : {"metal", "mirror", "landable"}) EXPECT_EQ(look->ForTag(tag).tag, tag);
        ++looks;
    }
    EXPECT_EQ(looks, 5u);
}
