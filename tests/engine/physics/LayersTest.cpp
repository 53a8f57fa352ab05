// Layer names, masks and the collision matrix.

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Names and the collision matrix are static state shared by every test in the process. Resetting
// both before and after a test keeps a renamed layer or a switched-off pair from leaking into the
// next one.
class PhysicsLayers : public ::testing::Test {
protected:
    PhysicsLayers() { Layers::Reset(); }
    ~PhysicsLayers() override { Layers::Reset(); }
};

TEST_F(PhysicsLayers, NamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Platforms"), 9);
    EXPECT_EQ(Layers::NameToLayer("Debris"), 16);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(8), "Player");
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::Mask({"Platforms"}), 512u);
    EXPECT_EQ(Layers::Mask({"Player", "Platforms", "Shootables"}), (1u << 8) | (1u << 9) | (1u << 10));

    LogCapture capture;
    // An unknown name adds no bit and is logged once, so the result is layer 9 alone: 1 << 9 =
    // 512.
    EXPECT_EQ(Layers::Mask({"Platforms", "Lava"}), 512u);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Layers: no layer named \"Lava\""}));

    Layers::SetName(20, "Lava");
    EXPECT_EQ(Layers::Mask({"Lava"}), 1u << 20);
    Layers::Reset();
    EXPECT_EQ(Layers::NameToLayer("Lava"), -1);
}

TEST_F(PhysicsLayers, CollisionMatrixIsSymmetricAndResettable) {
    EXPECT_TRUE(Layers::Collide(9, 31));
    EXPECT_EQ(Layers::CollisionMask(5), Layers::kAll);
    Layers::SetCollide(12, 20, false);
    EXPECT_FALSE(Layers::Collide(12, 20));
    EXPECT_FALSE(Layers::Collide(20, 12));
    // The pair was switched off once, as (12, 20), yet both orders read false; row 12 loses bit 20
    // and nothing else.
    EXPECT_EQ(Layers::CollisionMask(12), Layers::kAll & ~(1u << 20));
    EXPECT_TRUE(Layers::Collide(12, 12));
    Layers::SetCollide(20, 12, true);
    EXPECT_TRUE(Layers::Collide(12, 20));
    Layers::SetCollide(3, 3, false);
    Layers::Reset();
    EXPECT_TRUE(Layers::Collide(3, 3));
    // A layer outside the range collides with nothing.
    EXPECT_FALSE(Layers::Collide(-1, 3));
}

} // namespace
