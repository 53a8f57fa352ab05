// What physics shows the debug overlay: its shapes in world coordinates and the casts of the last step.
#include "PhysicsScene.h"

#include "engine/physics/EdgeCollider.h"

#include <algorithm>

namespace physics_test {

namespace {

// Reads back what physics offers for drawing: the shapes of the colliders and the casts made
// during the last step. The shape test gathers the shapes through a callback and compares them in
// world coordinates, first after a bare transform sync and then after real steps. The cast test
// issues casts from a component that runs in each step, then switches recording on and off around
// it. The recorded list changes when a step runs, not when a cast is made, so the order of casts
// and steps matters throughout.
std::vector<WorldShape> ShapesOf(Physics2D& physics) {
    std::vector<WorldShape> shapes;
    physics.ForEachShape([&](const WorldShape& s) { shapes.push_back(s); });
    return shapes;
}

// Compares corners as a set, so a shape may list them from any start and in either direction. Both
// lists are taken by value because they are sorted here.
void ExpectCorners(std::vector<Vec2> got, std::vector<Vec2> want) {
    auto order = [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    // Rounding comes before sorting. Corners with equal x can differ by a tiny error after a turn,
    // and would then sort by that error instead of by y.
    for (Vec2& p : got) p = {std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000};
    std::sort(got.begin(), got.end(), order);
    std::sort(want.begin(), want.end(), order);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << i;
    }
}

} // namespace

using DebugView = PhysicsScene;

TEST_F(DebugView, ShapesStandInTheWorldAsTheirObjectsDo) {
    SceneObject* box = DynamicBox("turned box", {3, 1}, {2, 1});
    box->GetTransform().SetAngles({0, 0, 90});
    SceneObject* ring = Object("scaled ring", {-4, 0});
    ring->GetTransform().SetLocalScale({2, 2, 1});
    auto* circle = ring->AddComponent<CircleCollider>();
    circle->SetRadius(0.5f);
    circle->SetOffset({1, 0});
    circle->SetTrigger(true);
    Object("rail", {0, -2})->AddComponent<EdgeCollider>()->SetPoints({{-1, 0}, {1, 1}});
    // Brings the transforms set above into physics without a step, so the box has not yet begun to
    // fall.
    physics.SyncTransforms();

    std::vector<WorldShape> shapes = ShapesOf(physics);
    // The lookup below dereferences its result unchecked, so the three shapes must be there first.
    ASSERT_EQ(shapes.size(), 3u);
    // Holds the list by reference, so after the list is filled again below the same lookup finds
    // the new shapes.
    auto find = [&shapes](const std::string& name) {
        return *std::find_if(shapes.begin(), shapes.end(),
                             [&](const WorldShape& s) { return s.collider->Owner().Name() == name; });
    };
    const WorldShape turned = find("turned box");
    EXPECT_TRUE(turned.closed);
    EXPECT_FALSE(turned.isTrigger);
    // A quarter turn makes the 2 by 1 box 1 wide and 2 high round (3, 1).
    ExpectCorners(turned.points, {{2.5f, 0}, {3.5f, 0}, {3.5f, 2}, {2.5f, 2}});

    const WorldShape scaled = find("scaled ring");
    EXPECT_TRUE(scaled.isTrigger);
    EXPECT_TRUE(scaled.points.empty());
    // The scale doubles the offset too: -4 + 1 * 2 = -2. A circle is given by centre and radius
    // and has no points.
    EXPECT_NEAR(scaled.center.x, -2.0f, 1e-4f);
    EXPECT_NEAR(scaled.center.y, 0.0f, 1e-4f);
    EXPECT_NEAR(scaled.radius, 1.0f, 1e-4f);

    const WorldShape rail = find("rail");
    EXPECT_FALSE(rail.closed);
    ExpectCorners(rail.points, {{-1, -2}, {1, -1}});

    // After a step the body's shape is where the step took it.
    Steps(5);
    const float y = box->GetTransform().Position().y;
    ASSERT_LT(y, 1.0f);
    shapes = ShapesOf(physics);
    ExpectCorners(find("turned box").points, {{2.5f, y - 1}, {3.5f, y - 1}, {3.5f, y + 1}, {2.5f, y + 1}});
}

TEST_F(DebugView, KeepsTheCastsOfTheLastStepWhileRecording) {
    Ground();
    auto* caster = Object("caster", {0, 5})->AddComponent<EachStep>();
    caster->run = [this] {
        physics.Raycast({0, 5}, {0, -1}, 100, ~0u);       // hits the ground's top at 5 down
        physics.CircleCast({0, 5}, 0.5f, {1, 0}, 3, ~0u); // misses
    };
    Steps(1);
    EXPECT_TRUE(physics.LastStepCasts().empty()); // not recording

    physics.SetRecordCasts(true);
    Steps(1);
    ASSERT_EQ(physics.LastStepCasts().size(), 2u);
    // Records come in the order of the calls. They are copied because later steps replace the
    // list.
    const CastRecord ray = physics.LastStepCasts()[0];
    EXPECT_TRUE(ray.hit);
    EXPECT_EQ(ray.radius, 0.0f);
    // On a hit the end is where the cast stopped, not the full 100 away; the miss below ends at
    // its full distance of 3.
    EXPECT_NEAR(ray.end.y, 0.0f, 1e-3f);
    EXPECT_NEAR(ray.point.y, 0.0f, 1e-3f);
    const CastRecord circle = physics.LastStepCasts()[1];
    EXPECT_FALSE(circle.hit);
    EXPECT_EQ(circle.radius, 0.5f);
    EXPECT_NEAR(circle.end.x, 3.0f, 1e-4f);
    EXPECT_NEAR(circle.end.y, 5.0f, 1e-4f);

    // A cast between steps belongs to the next one; a busy step keeps only the first casts.
    caster->run = nullptr;
    for (size_t i = 0; i < Physics2D::kCastRecordLimit + 10; ++i) physics.Raycast({0, 5}, {1, 0}, 1, ~0u);
    // The casts just made wait for the next step, so the list still shows the two from the last
    // one.
    EXPECT_EQ(physics.LastStepCasts().size(), 2u);
    Steps(1);
    EXPECT_EQ(physics.LastStepCasts().size(), Physics2D::kCastRecordLimit);
    Steps(1);
    // A step without casts clears the list, so old casts do not linger.
    EXPECT_TRUE(physics.LastStepCasts().empty());

    physics.SetRecordCasts(false);
    caster->run = [this] { physics.Raycast({0, 5}, {0, -1}, 100, ~0u); };
    Steps(1);
    EXPECT_TRUE(physics.LastStepCasts().empty());
}

} // namespace physics_test
