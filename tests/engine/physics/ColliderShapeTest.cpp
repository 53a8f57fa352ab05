// Collider shapes: concave paths split into convex pieces, shapes following scale (mirrored too),
// colliders carried by an ancestor's body or by a static body of their own, bounds, and bad shape data.

#include "PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"

#include <cmath>

using namespace physics_test;

namespace {

// Exercises convex splitting on its own, then colliders inside a stepped scene. The splitting
// tests hand paths straight to the splitter and judge the pieces by turn direction and signed
// area, so they do not depend on how a path is cut up. The scene tests find where a surface lies
// by casting rays down or to the left and comparing the hit coordinate with one worked out from
// position, offset, size and scale. Several of them cast or read bounds right after a change,
// without a step between, so changes to transforms and paths must reach the queries at once.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace sum, positive for counter-clockwise corners and negative for clockwise ones; the modulo
// joins the last corner to the first. The 2 by 2 square sums to 0 + 4 + 4 + 0 = 8 and gives 4,
// while the clockwise L gives -5.
float Area(const std::vector<Vec2>& pts) {
    float area = 0.0f;
    for (size_t i = 0; i < pts.size(); ++i) area += Cross(pts[i], pts[(i + 1) % pts.size()]);
    return area * 0.5f;
}

// n corners round the origin, alternately at the even and the odd radius.
std::vector<Vec2> Ring(int n, float even, float odd) {
    std::vector<Vec2> ring;
    for (int i = 0; i < n; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(n);
        // With unequal radii the even corners become tips and the odd ones notches, so Ring(10, 3,
        // 1.2) has five of each. Equal radii give a regular polygon.
        const float r = i % 2 == 0 ? even : odd;
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return ring;
}

// Every path is split into counter-clockwise convex pieces of at most 8 corners covering its area.
TEST(PhysicsConvexDecomposition, SplitsPathsIntoSmallConvexPieces) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;
        // A lower bound, so the test does not fix one way of cutting. For the 20-gon, k pieces cut
        // along diagonals share 20 + 2(k - 1) corners; at 8 corners a piece at most, k must be at
        // least 3.
        size_t atLeast;
    };
    const Case cases[] = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 1},
        {"clockwise L", {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}}, 2},
        {"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 3},
        {"five-pointed star", Ring(10, 3.0f, 1.2f), 5},
        {"20-gon", Ring(20, 1.0f, 1.0f), 3},
        {"repeats and straight runs", {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}, {0, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Vec2>> pieces;
        std::string problem;
        EXPECT_TRUE(ConvexDecomposition::Split(c.path, pieces, problem)) << problem;
        EXPECT_GE(pieces.size(), c.atLeast);
        float total = 0.0f;
        for (const auto& piece : pieces) {
            // Stops the test here, because the turn check below means nothing for a piece without
            // three corners.
            ASSERT_GE(piece.size(), 3u);
            EXPECT_LE(piece.size(), 8u);
            for (size_t i = 0; i < piece.size(); ++i) {
                const Vec2 a = piece[i];
                const Vec2 b = piece[(i + 1) % piece.size()];
                const Vec2 n = piece[(i + 2) % piece.size()];
                // A positive cross product of two successive edges is a left turn. Zero would be a
                // straight corner, so the strict comparison also rules out leftover points in the
                // middle of an edge.
                EXPECT_GT(Cross(b - a, n - b), 0.0f) << "convex, counter-clockwise, no straight corners";
            }
            total += Area(piece);
        }
        // The pieces are counter-clockwise and add positive areas, so a gap makes the total too
        // small and an overlap too large. The path's own area needs the absolute value because the
        // L runs clockwise.
        EXPECT_NEAR(total, std::fabs(Area(c.path)), 1e-4f);
    }
}

TEST(PhysicsConvexDecomposition, RejectsPathsThatCannotBeSolids) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;
        const char* problem;
    };
    // The straight line has three points but no turn, so it counts as having too few corners. The
    // bow tie's diagonals cross at (1, 1), and in the last path the corner (2, 0) lies on the edge
    // from (0, 0) to (4, 0): touching is refused like crossing.
    const Case cases[] = {
        {"two points", {{0, 0}, {1, 0}}, "fewer than three corners"},
        {"a straight line", {{0, 0}, {1, 0}, {2, 0}}, "fewer than three corners"},
        {"a bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "the path crosses itself"},
        {"touching itself", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, "the path crosses itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Vec2>> pieces;
        std::string problem;
        EXPECT_FALSE(ConvexDecomposition::Split(c.path, pieces, problem));
        EXPECT_EQ(problem, c.problem);
    }
}

class PhysicsColliders : public PhysicsScene {
protected:
    // Height of the first surface below fromY. A ray from 10 ends at -30, so the -100 returned for
    // a miss cannot be mistaken for a hit.
    float DownTo(float x, float fromY = 10.0f) {
        const CastHit hit = physics.Raycast({x, fromY}, {0.0f, -1.0f}, 40.0f, Layers::kAll);
        return hit ? hit.point.y : -100.0f;
    }
    float LeftTo(float y, float fromX = 10.0f) {
        const CastHit hit = physics.Raycast({fromX, y}, {-1.0f, 0.0f}, 40.0f, Layers::kAll);
        return hit ? hit.point.x : -100.0f;
    }
};

TEST_F(PhysicsColliders, ConcavePolygonIsSolidOnlyWhereItsPathIs) {
    SceneObject* cup = Object("cup", {0.0f, 0.0f});
    auto* polygon = cup->AddComponent<PolygonCollider>();
    polygon->AddPath({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    polygon->AddPath({{5, 0}, {6, 0}, {6, 1}, {5, 1}});
    Steps(1);
    EXPECT_EQ(polygon->PathCount(), 2);
    // The U needs at least three convex pieces and the separate square one more.
    EXPECT_GE(polygon->ShapeCount(), 4);
    EXPECT_NEAR(DownTo(0.5f), 3.0f, 1e-4f);
    EXPECT_NEAR(DownTo(1.5f), 1.0f, 1e-4f) << "the notch is open";
    EXPECT_NEAR(DownTo(2.5f), 3.0f, 1e-4f);
    EXPECT_NEAR(DownTo(5.5f), 1.0f, 1e-4f);
    EXPECT_NEAR(DownTo(4.0f), -100.0f, 1e-4f) << "between the paths";

    // A box resting in the notch.
    SceneObject* box = DynamicBox("box", {1.5f, 2.0f}, {0.8f, 0.8f});
    Steps(50);
    // The notch floor is at 1 and the box is 0.8 high, so its centre rests at 1 + 0.4. Were the
    // notch filled in, the box would be held up near 3.
    EXPECT_NEAR(box->GetTransform().Position().y, 1.4f, 0.02f);

    // The box's top, at about 1.8, is now inside the new solid, so the ray meets the path's top at
    // 2 first. No step runs before the cast.
    polygon->SetPath(0, {{0, 0}, {3, 0}, {3, 2}, {0, 2}});
    EXPECT_NEAR(DownTo(1.5f, 5.0f), 2.0f, 1e-4f) << "a new path replaces the shapes at once";
}

TEST_F(PhysicsColliders, ShapesFollowTheWorldScaleAndNegativeScaleMirrors) {
    // A box offset to the right of its object; its parent carries the scale.
    SceneObject* parent = Object("parent", {0.0f, 0.0f});
    SceneObject* child = Object("child", {0.0f, 0.0f}, parent);
    auto* box = child->AddComponent<BoxCollider>();
    box->SetOffset({2.0f, 0.0f});
    box->SetSize({1.0f, 1.0f});
    auto* circle = Object("ball", {0.0f, -5.0f})->AddComponent<CircleCollider>();
    // The offset box spans 1.5 to 2.5. The ball's top is at -4.5, well clear of this ray.
    EXPECT_NEAR(LeftTo(0.0f), 2.5f, 1e-4f);

    // Scale applies to the offset as well as the size: the centre moves from 2 to 4 and the half
    // width grows from 0.5 to 1, which puts the right side at 5.
    parent->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    EXPECT_NEAR(LeftTo(0.0f), 5.0f, 1e-4f);

    parent->GetTransform().SetLocalScale({-2.0f, 1.0f, 1.0f});
    // Mirrored: the box spans -5 to -3.
    EXPECT_NEAR(LeftTo(0.0f, 10.0f), -3.0f, 1e-4f);
    // Mirroring reverses the order of a polygon's corners. Casting from the other side shows that
    // the left face is still solid and that its normal still points outward.
    const CastHit fromLeft = physics.Raycast({-10.0f, 0.0f}, {1.0f, 0.0f}, 40.0f, Layers::kAll);
    ASSERT_TRUE(fromLeft);
    EXPECT_NEAR(fromLeft.point.x, -5.0f, 1e-4f);
    EXPECT_NEAR(fromLeft.normal.x, -1.0f, 1e-4f);

    // A circle keeps round and takes the larger axis.
    circle->Owner().GetTransform().SetLocalScale({1.0f, -3.0f, 1.0f});
    // The larger factor counts by its absolute value: radius 0.5 times 3 is 1.5, so the top is at
    // -5 + 1.5. The sideways cast that follows finds the same 1.5, so the circle has not become an
    // ellipse.
    EXPECT_NEAR(DownTo(0.0f, 0.0f), -3.5f, 1e-4f);
    EXPECT_NEAR(LeftTo(-5.0f, 10.0f), 1.5f, 1e-4f);
}

TEST_F(PhysicsColliders, ColliderMovesWithTheNearestBodyAboveIt) {
    SceneObject* robot = DynamicBox("robot", {0.0f, 5.0f});
    SceneObject* arm = Object("arm", {0.0f, 5.0f}, robot);
    arm->GetTransform().SetLocalPosition({1.5f, 0.0f, 0.0f});
    auto* armCollider = arm->AddComponent<CircleCollider>();
    SceneObject* crate = Object("crate", {8.0f, 5.0f});
    auto* crateCollider = crate->AddComponent<BoxCollider>();
    auto* robotBody = robot->Find<Body2D>();
    robotBody->SetGravityScale(0.0f);
    // With gravity off, the speed of 1 carries the robot from 5 to 4 over the 50 steps of 0.02 s
    // run below.
    robotBody->SetVelocity({0.0f, -1.0f});
    Steps(1);
    EXPECT_EQ(armCollider->AttachedBody(), robotBody);
    EXPECT_EQ(crateCollider->AttachedBody(), nullptr) << "a static body of its own";
    EXPECT_GT(robotBody->Mass(), 0.0f);

    Steps(49);
    const Vec3 armAt = arm->GetTransform().Position();
    EXPECT_NEAR(armAt.x, 1.5f, 1e-3f);
    EXPECT_NEAR(armAt.y, 4.0f, 1e-3f) << "the arm rides with the robot's body";
    // The arm's circle has moved in the simulation too, not just in the transform: its centre at
    // 1.5 plus its radius of 0.5 gives 2.
    EXPECT_NEAR(LeftTo(4.0f), 2.0f, 1e-3f);

    // Static colliders follow their transform; a body added later takes the collider over.
    crate->GetTransform().SetPosition({8.0f, 0.0f});
    EXPECT_NEAR(LeftTo(0.0f), 8.5f, 1e-4f);
    auto* crateBody = crate->AddComponent<Body2D>();
    Steps(1);
    EXPECT_EQ(crateCollider->AttachedBody(), crateBody);
    EXPECT_LT(crate->GetTransform().Position().y, 0.0f) << "it falls now";

    // A body destroyed alone hands its colliders back to a static body of their own.
    world.Destroy(crateBody);
    Steps(1);
    EXPECT_EQ(crateCollider->AttachedBody(), nullptr);
    const float y = crate->GetTransform().Position().y;
    Steps(5);
    // Compared exactly, since a static collider must not shift its object at all.
    EXPECT_EQ(crate->GetTransform().Position().y, y);
    EXPECT_NEAR(DownTo(8.0f), y + 0.5f, 1e-4f);
}

TEST_F(PhysicsColliders, BoundsEncloseTheShapesInTheWorld) {
    SceneObject* o = Object("o", {3.0f, 1.0f});
    o->GetTransform().SetPosition({3.0f, 1.0f, 2.0f});
    o->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetOffset({0.5f, 0.0f});
    const AxisBox b = box->Bounds();
    // The scale doubles the offset, so the centre is 3 + 0.5 * 2 = 4, and the unit box gets a half
    // width of 1. The z of the centre comes from the object's position.
    EXPECT_NEAR(b.center.x, 4.0f, 1e-4f);
    EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-4f);
    EXPECT_EQ(b.center.z, 2.0f);
    o->GetTransform().SetAngles({0.0f, 0.0f, 90.0f});
    EXPECT_NEAR(box->Bounds().extents.x, 0.5f, 1e-4f) << "bounds follow a turn at once";
    box->SetEnabled(false);
    // A disabled collider has no shapes to enclose and reports zero extents.
    EXPECT_EQ(box->Bounds().extents, Vec3{});
}

TEST_F(PhysicsColliders, BadShapeDataIsLoggedOnceWithThePath) {
    LogCapture capture;
    SceneObject* level = Object("level", {});
    SceneObject* wall = Object("wall", {}, level);
    wall->AddComponent<BoxCollider>()->SetSize({0.0f, 1.0f});
    wall->AddComponent<PolygonCollider>()->AddPath({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    wall->AddComponent<EdgeCollider>()->SetPoints({{0, 0}});
    Steps(1);
    // The new scale calls for new shapes from the same bad data, and the second step must not log
    // the three problems again.
    wall->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    Steps(1);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{
                                   "Physics: level/wall: BoxCollider: size must be above 0 on both axes",
                                   "Physics: level/wall: PolygonCollider: paths.0: the path crosses itself",
                                   "Physics: level/wall: EdgeCollider: points: at least two are needed",
                               }));
}

} // namespace
