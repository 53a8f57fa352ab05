// Facing by world scale: the wanted world scale is reached whatever the parents' scales, a mirrored
// parent flips what its child faces, and a parent turned by 180 degrees does not.

#include "game/common/FacingByScale.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// A parent and one child at their default transforms. A test builds its own chain, so scales set
// in one case don't carry over to the next.
struct Chain {
    engine::World world;
    engine::SceneObject* parent;
    engine::SceneObject* child;
    Chain() {
        world.CreateScene("chain");
        parent = world.CreateObject("parent");
        child = world.CreateObject("child", parent);
    }
};

TEST(FacingByScaleTest, ReachesTheWantedWorldScaleUnderAnyParentScale) {
    const engine::Vec3 parentScales[] = {{1, 1, 1}, {2, 0.5f, 1}, {-1, 1, 1}, {-0.5f, -2, 3}};
    for (const engine::Vec3 parentScale : parentScales) {
        Chain c;
        c.parent->GetTransform().SetLocalScale(parentScale);
        for (const engine::Vec3 wanted :
             {engine::Vec3{0.75f, 0.75f, 0.75f}, engine::Vec3{-0.75f, 0.75f, 0.75f}}) {
            // Face runs twice on the same child, so the second call starts from the scale the
            // first one left. Under the parent {-0.5, -2, 3}, a wanted x of 0.75 needs a local x
            // of -1.5, and a wanted y of 0.75 a local y of -0.375.
            FacingByScale::Face(c.child->GetTransform(), wanted);
            const engine::Vec3 world = c.child->GetTransform().LossyScale();
            EXPECT_NEAR(world.x, wanted.x, 1e-6f);
            EXPECT_NEAR(world.y, wanted.y, 1e-6f);
            // Depth is left alone: the local z stays 1 although the wanted z is 0.75.
            EXPECT_EQ(c.child->GetTransform().LocalScale().z, 1.0f);
            // A positive world x scale counts as facing left, a negative one as facing right.
            EXPECT_EQ(FacingByScale::FacesLeft(c.child->GetTransform()), wanted.x > 0.0f);
            EXPECT_EQ(FacingByScale::FacesRight(c.child->GetTransform()), wanted.x < 0.0f);
        }
    }
}

TEST(FacingByScaleTest, AMirroredParentFlipsTheFacingAndAHalfTurnedOneDoesNot) {
    Chain mirrored;
    mirrored.parent->GetTransform().SetLocalScale({-1, 1, 1});
    EXPECT_TRUE(FacingByScale::FacesRight(mirrored.child->GetTransform()));
    Chain turned;
    // The half turn is a rotation, which leaves the sign of the world x scale as it was.
    turned.parent->GetTransform().SetLocalAngles({0, 0, 180});
    EXPECT_TRUE(FacingByScale::FacesLeft(turned.child->GetTransform()));
}

TEST(FacingByScaleTest, AnAxisThatAParentScalesToZeroKeepsItsOne) {
    Chain c;
    c.parent->GetTransform().SetLocalScale({0, 2, 1});
    FacingByScale::Face(c.child->GetTransform(), {-1, 1, 1});
    // No local x can give a world x of -1 under a parent x of 0, so x stays 1; y becomes 1 / 2 =
    // 0.5.
    EXPECT_EQ(c.child->GetTransform().LocalScale(), (engine::Vec3{1, 0.5f, 1}));
}

} // namespace
