// Physics material assets: the shipped ones load, bad members are logged with the file and kept at
// their defaults.

#include "engine/physics/SurfaceMaterial.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Besides loading each shipped file, this holds the asset database to one material per name: a
// second load must give back the same one, not an equal copy.
TEST(PhysicsMaterial, ShippedMaterialsLoadOncePerName) {
    AssetDatabase assets(ZARBO_ASSETS_DIR);
    for (const char* name : {"zarbo-low-friction", "zarbo-high-friction", "bouncy", "ice"}) {
        SCOPED_TRACE(name);
        auto material = SurfaceMaterial::Load(assets, name);
        ASSERT_TRUE(material);
        EXPECT_GE(material->friction, 0.0f);
        EXPECT_EQ(SurfaceMaterial::Load(assets, name), material);
    }
    // Only the order of the two is tested, so their values can be tuned as long as low stays below
    // high.
    EXPECT_LT(SurfaceMaterial::Load(assets, "zarbo-low-friction")->friction,
              SurfaceMaterial::Load(assets, "zarbo-high-friction")->friction);
    EXPECT_GT(SurfaceMaterial::Load(assets, "bouncy")->bounciness, 0.5f);
}

TEST(PhysicsMaterial, BadFilesAreLoggedAndDefaulted) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "zarbo-material-test";
    std::filesystem::create_directories(root / "materials");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before anything loads them.
    std::ofstream(root / "materials" / "odd.json") << R"({"friction": "high", "bounciness": -1})";
    std::ofstream(root / "materials" / "list.json") << R"([0.4, 0])";
    AssetDatabase assets(root.string());
    LogCapture capture;

    auto odd = SurfaceMaterial::Load(assets, "odd");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->friction, SurfaceMaterial::kDefaultFriction);
    EXPECT_EQ(odd->bounciness, 0.0f);
    const std::string oddPath = assets.PathOf("materials", "odd");
    // Both members are reported from a single load: the first bad one does not stop the second
    // from being checked.
    EXPECT_TRUE(capture.Contains(oddPath + ": friction: a number of at least 0 is needed; 0.4 kept"));
    EXPECT_TRUE(capture.Contains(oddPath + ": bounciness: a number of at least 0 is needed; 0 kept"));

    auto list = SurfaceMaterial::Load(assets, "list");
    // A file whose root is not an object still gives a material, while a missing file gives null.
    ASSERT_TRUE(list);
    EXPECT_TRUE(capture.Contains(assets.PathOf("materials", "list") + ": an object with"));
    EXPECT_EQ(SurfaceMaterial::Load(assets, "missing"), nullptr);
    std::filesystem::remove_all(root);
}

} // namespace
