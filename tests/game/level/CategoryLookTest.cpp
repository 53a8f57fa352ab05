// Each level wears the look of its category: the pieces' surfaces by tag and the backdrop layers, which
// the camera framing scales like any background, in Level-0 and Level-1 as shipped and in a level told
// to wear another category or one that does not exist.

#include "game/level/CategoryLook.h"

#include "engine/core/Layers.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/render/BackdropLayer.h"
#include "engine/render/MeshShape.h"
#include "game/input/InputControl.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

#include <set>

using namespace game;
using game::test::LevelRun;

namespace {

std::vector<engine::MeshShape*> Pieces(LevelRun& run) {
    std::vector<engine::MeshShape*> pieces;
    const int platforms = engine::Layers::NameToLayer("Platforms");
    for (auto* mesh : run.world.FindAll<engine::MeshShape>(true))
        if (mesh->Owner().Layer() == platforms) pieces.push_back(mesh);
    return pieces;
}

// Every piece wears the surface the look gives its tag, and the backdrop stands in the framing's list.
void ExpectDressedIn(LevelRun& run, const std::string& lookName) {
    const auto look = engine::SceneLook::Load(run.assets, lookName);
    const auto pieces = Pieces(run);
    ASSERT_FALSE(pieces.empty());
    std::set<std::string> tags;
    for (const auto* mesh : pieces) {
        SCOPED_TRACE(mesh->Owner().Path());
        const std::string& tag = mesh->Owner().Tag();
        EXPECT_EQ(mesh->Surface(), &look->ForTag(tag));
        ASSERT_NE(mesh->Surface(), nullptr);
        const bool listed = tag == "metal" || tag == "mirror" || tag == "landable";
        EXPECT_EQ(mesh->Surface()->tag, listed ? tag : "");
        tags.insert(tag);
    }
    // A listed tag and the plain surface at least.
    EXPECT_GE(tags.size(), 2u);
    auto* framing = run.world.FindFirst<InputControl>();
    ASSERT_NE(framing, nullptr);
    ASSERT_EQ(framing->backgrounds.size(), look->Layers().size());
    for (size_t i = 0; i < framing->backgrounds.size(); ++i) {
        const auto* layer = framing->backgrounds[i]->Find<engine::BackdropLayer>();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->LookName(), lookName);
        EXPECT_EQ(layer->Layer(), static_cast<int>(i));
        const engine::Transform& t = layer->GetTransform();
        EXPECT_EQ(t.Position().z, look->Layers()[i].depth);
        EXPECT_NEAR(t.Position().x, framing->sceneCentre.x, 1e-3f);
        EXPECT_GT(t.LocalScale().x, 1.0f); // scaled to cover the views
    }
}

} // namespace

TEST(CategoryLook, EachCategoryNamesItsLookFile) {
    const std::pair<int, const char*> cases[] = {{0, "transit-to-mission"},
                                                 {1, "tunnel-complex"},
                                                 {2, "arthrorexian-machinery"},
                                                 {3, "volcanic-valley"},
                                                 {4, "giant-cavern"},
                                                 {-1, ""},
                                                 {5, ""}};
    engine::AssetDatabase assets(ZARBO_ASSETS_DIR);
    for (auto [category, name] : cases) {
        EXPECT_EQ(CategoryLook::LookName(category), name) << category;
        if (*name) {
            EXPECT_TRUE(assets.Exists("looks", name)) << name;
        }
    }
}

TEST(CategoryLook, ShippedLevelsWearTheirRecordsCategory) {
    for (auto [scene, category] : {std::pair{"Level-0", 0}, std::pair{"Level-1", 1}}) {
        SCOPED_TRACE(scene);
        LevelRun run(scene);
        ASSERT_TRUE(run.loaded);
        run.Run(0.1);
        EXPECT_EQ(run.Controller().levelStats.levelCategory, category);
        ExpectDressedIn(run, CategoryLook::LookName(category));
        EXPECT_FALSE(run.log.Contains("Look"));
    }
    // The tutorial's own grid gives way to the backdrop.
    LevelRun run("Level-0");
    run.Run(0.1);
    EXPECT_FALSE(run.world.Find("Background", true)->ActiveSelf());
}

TEST(CategoryLook, TheControllerCanNameAnotherCategoryAndOneThatIsNoneLeavesTheLevelAsItIs) {
    {
        LevelRun run("Level-0");
        run.Controller().lookCategory = 3;
        run.Run(0.1);
        ExpectDressedIn(run, "volcanic-valley");
    }
    LevelRun run("Level-0");
    run.Controller().lookCategory = 7;
    run.Run(0.1);
    EXPECT_TRUE(run.log.Contains("level Level-0: look category 7 names no category"));
    for (const auto* mesh : Pieces(run)) EXPECT_EQ(mesh->Surface(), nullptr);
    EXPECT_TRUE(run.world.Find("Background", true)->ActiveSelf());
    EXPECT_EQ(run.world.FindFirst<engine::BackdropLayer>(true), nullptr);
}

TEST(CategoryLook, APieceThatKeepsItsOwnColourIsLeftAlone) {
    LevelRun run("Level-0");
    auto* roof = run.world.Find("Roof")->Find<engine::MeshShape>();
    const engine::Json data{{"sceneLook", false}};
    engine::JsonFieldReader reader(data);
    roof->Fields(reader);
    run.Run(0.1);
    EXPECT_EQ(roof->Surface(), nullptr);
}
