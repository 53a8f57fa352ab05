/*
 * Builds small object trees in a fresh World and checks how local poses combine into world poses,
 * how reparenting affects them, and how children are found by name or path. Changes go in through
 * local or world setters on a Transform, and results are read back through the world getters.
 * World values depend on the whole parent chain, so several tests change an ancestor and then read
 * a descendant.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {
// Compares numbers as they are, without wrapping angles: 359.9999 and 0 count as far apart.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    // Runs before each test, so there is an active scene before any object is created.
    void SetUp() override { world.CreateScene("T"); }
    World world;
};
} // namespace

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
    SceneObject* parent = world.CreateObject("p");
    SceneObject* child = world.CreateObject("c", parent);
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetAngles({0, 0, 90});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns
    // to (0, 2, 0) and moves to (10, 2, 0). The inverse below takes that point back to the child's
    // own origin.
    ExpectNear(child->GetTransform().Position(), {10, 2, 0});
    ExpectNear(child->GetTransform().Angles(), {0, 0, 90});
    ExpectNear(child->GetTransform().LossyScale(), {2, 2, 1});
    ExpectNear(child->GetTransform().InverseTransformPoint({10, 2, 0}), {0, 0, 0});
}

TEST_F(TransformTest, AnglesReadBackInZeroTo360) {
    SceneObject* o = world.CreateObject("o");
    struct Case {
        float set;
        float read;
    };
    for (const Case c : {Case{-10, 350}, {370, 10}, {720, 0}, {-90, 270}, {180, 180}}) {
        o->GetTransform().SetAngles({0, 0, c.set});
        EXPECT_NEAR(o->GetTransform().Angles().z, c.read, 1e-3f) << c.set;
    }
    // All three axes at once, so the order of rotations used for writing must match the one used
    // for reading.
    o->GetTransform().SetAngles({30, 40, 50});
    ExpectNear(o->GetTransform().Angles(), {30, 40, 50}, 1e-3f);
}

TEST_F(TransformTest, NegativeScaleMirrorsAndWorldScaleKeepsSigns) {
    SceneObject* parent = world.CreateObject("p");
    SceneObject* child = world.CreateObject("c", parent);
    parent->GetTransform().SetLocalScale({-1, 1, 1});
    child->GetTransform().SetLocalScale({2, -3, 1});
    child->GetTransform().SetLocalPosition({1, 1, 0});
    // The scales multiply per axis with their signs: -1 * 2 is -2 and 1 * -3 is -3. Taking the
    // lengths of the world axes instead would lose both signs.
    ExpectNear(child->GetTransform().LossyScale(), {-2, -3, 1});
    ExpectNear(child->GetTransform().Position(), {-1, 1, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseAndTheSameParentChangesNothing) {
    SceneObject* a = world.CreateObject("a");
    SceneObject* b = world.CreateObject("b");
    SceneObject* o = world.CreateObject("o");
    a->GetTransform().SetPosition({5, 5, 0});
    a->GetTransform().SetAngles({0, 0, 45});
    a->GetTransform().SetLocalScale({2, 2, 2});
    o->GetTransform().SetPosition({1, 2, 0});
    o->GetTransform().SetAngles({0, 0, 10});
    // By default the world pose is kept, so the local values are recomputed. The offset (-4, -3)
    // from the parent, turned back by 45 degrees and halved, gives a local position of about
    // (-2.47, 0.35).
    o->SetParent(a);
    ExpectNear(o->GetTransform().Position(), {1, 2, 0});
    ExpectNear(o->GetTransform().Angles(), {0, 0, 10}, 1e-3f);
    // The parent scales by 2, so the local scale must have become 0.5.
    ExpectNear(o->GetTransform().LossyScale(), {1, 1, 1});
    const Vec3 local = o->GetTransform().LocalPosition();
    // Setting the same parent again must neither recompute the local values nor list the child
    // twice.
    o->SetParent(a);
    ExpectNear(o->GetTransform().LocalPosition(), local);
    EXPECT_EQ(a->ChildCount(), 1u);
    o->SetParent(b);
    // A null parent puts the object back among the scene's roots, which are then a, b and o.
    o->SetParent(nullptr);
    ExpectNear(o->GetTransform().Position(), {1, 2, 0});
    EXPECT_EQ(a->ChildCount(), 0u);
    EXPECT_EQ(world.ActiveScene()->Roots().size(), 3u);
}

TEST_F(TransformTest, FindChildSearchesHiddenDescendantsAndPaths) {
    SceneObject* root = world.CreateObject("root");
    SceneObject* mid = world.CreateObject("mid", root);
    SceneObject* leaf = world.CreateObject("zarbo-sparks", mid);
    // The hidden object sits between the root and the leaf, so the search has to pass through it,
    // not merely return it.
    mid->SetActive(false);
    EXPECT_EQ(root->FindChild("zarbo-sparks"), leaf);
    EXPECT_EQ(root->FindChild("mid/zarbo-sparks"), leaf);
    // A path's steps are direct children: the last one is not searched for deeper down.
    SceneObject* barrel = world.CreateObject("barrel", mid);
    SceneObject* muzzle = world.CreateObject("muzzle", barrel);
    EXPECT_EQ(root->FindChild("mid/barrel/muzzle"), muzzle);
    EXPECT_EQ(root->FindChild("mid/muzzle"), nullptr);
    // A name without a slash is searched at any depth, so this finds what the path just above it
    // does not.
    EXPECT_EQ(root->FindChild("muzzle"), muzzle);
    EXPECT_EQ(root->FindChild("nothing"), nullptr);
    EXPECT_EQ(leaf->Path(), "root/mid/zarbo-sparks");
}

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAboveThemAlsoAfterBeingRead) {
    SceneObject* root = world.CreateObject("root");
    SceneObject* middle = world.CreateObject("middle", root);
    SceneObject* leaf = world.CreateObject("leaf", middle);
    leaf->GetTransform().SetLocalPosition({1, 0, 0});
    // Taken once and used after every step, so all reads go through the same Transform and
    // whatever it has kept.
    const Transform& t = leaf->GetTransform();
    // Each change is read before the next, so that a value kept from one reading must be dropped.
    struct Step {
        const char* what;
        std::function<void()> change;
        // Expected world position after this step and all the steps before it; the steps build on
        // each other and cannot be reordered.
        Vec3 position;
        float angle;
    } steps[] = {
        {"root moves",
         [&] {
             root->GetTransform().SetPosition({5, 0, 0});
         },
         {6, 0, 0},
         0},
        {"middle turns",
         [&] {
             middle->GetTransform().SetLocalAngles({0, 0, 90});
         },
         {5, 1, 0},
         90},
        {"root scales",
         [&] {
             root->GetTransform().SetLocalScale({2, 2, 1});
         },
         {5, 2, 0},
         90},
        {"leaf moves",
         [&] {
             // The local offset (0, 1, 0) turns by 90 degrees to (-1, 0, 0), doubles to (-2, 0,
             // 0), and the root's 5 brings it to (3, 0, 0).
             leaf->GetTransform().SetLocalPosition({0, 1, 0});
         },
         {3, 0, 0},
         90},
        {"middle leaves root", [&] { middle->SetParent(nullptr, false); }, {-1, 0, 0}, 90},
    };
    // The last step passes false to SetParent, which keeps the local pose: the root's offset and
    // scale drop out, and only the 90-degree turn is left, giving (-1, 0, 0).
    for (const Step& s : steps) {
        s.change();
        ExpectNear(t.Position(), s.position);
        EXPECT_NEAR(t.Angles().z, s.angle, 1e-3f) << s.what;
        // The axes are read as well as the position, so both must be brought up to date after a
        // change.
        ExpectNear(t.WorldAxes().origin, s.position);
    }
}
