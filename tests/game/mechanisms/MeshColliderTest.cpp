// Outline tracing of MeshCollider: the outer edges of a flat mesh become collider paths, one per closed
// outline, traced block by block from vertex 0. A trace ends at a vertex with no outline edge out of it
// or one it has met already, paths under 3 points are dropped, and bad meshes never hang or fail. On a
// level object, the robot lands on the traced collider.

#include "MechanismLevel.h"

#include "engine/physics/PolygonCollider.h"
#include "game/mechanisms/MeshCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using engine::Vec2;
using engine::Vec3;
using game::test::MechanismLevel;

namespace {

// A unit square's corners from `x`, counterclockwise.
std::vector<Vec3> Square(float x) {
    return {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}};
}

std::vector<Vec3> Join(std::vector<Vec3> a, const std::vector<Vec3>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MeshCollider, TracesEachClosedOutlineAndStopsWhereTheOutlineBreaksOff) {
    struct Case {
        const char* name;
        std::vector<Vec3> vertices;
        std::vector<int> triangles;
        std::vector<std::vector<int>> paths; // vertex indices of each path
    };
    const std::vector<Vec3> fan = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    const Case cases[] = {
        {"one square", Square(0), {0, 1, 2, 0, 2, 3}, {{0, 1, 2, 3}}},
        {"two squares",
         Join(Square(0), Square(3)),
         {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7},
         {{0, 1, 2, 3}, {4, 5, 6, 7}}},
        // Two triangles touching at vertex 0: the second trace comes back to 0, not to its start 3.
        {"a trace that meets its own path",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
         {0, 1, 2, 0, 3, 4},
         {{0, 1, 2}, {3, 4, 0, 1, 2}}},
        // The second triangle wound the other way: no outline edge leaves vertex 2, and the trace from 3
        // gives only two points.
        {"an outline that breaks off", Square(0), {0, 1, 2, 0, 3, 2}, {{0, 1, 2}}},
        // Vertex 0 in the middle of a fan is on no outline edge: nothing is traced.
        {"vertex 0 inside", fan, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}, {}},
        // Indices out of range and an incomplete last triangle are left out.
        {"bad indices", Square(0), {0, 1, 2, 0, 2, 3, 0, 9, 1, -1, 2, 3, 0, 1}, {{0, 1, 2, 3}}},
        {"no triangles", Square(0), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MeshCollider::Path> paths = MeshCollider::Outline(c.vertices, c.triangles);
        ASSERT_EQ(paths.size(), c.paths.size());
        for (size_t p = 0; p < paths.size(); ++p) {
            ASSERT_EQ(paths[p].size(), c.paths[p].size()) << "path " << p;
            for (size_t i = 0; i < paths[p].size(); ++i)
                EXPECT_EQ(paths[p][i], c.vertices[c.paths[p][i]].xy()) << "path " << p << " point " << i;
        }
    }
}

TEST(MeshCollider, GivesAMeshItsOutlineAsAColliderTheRobotLandsOn) {
    MechanismLevel level("Meshes");
    level.Steps(1);
    const auto* steps = level.Object("Steps").Find<engine::PolygonCollider>();
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->PathCount(), 2);
    EXPECT_EQ(steps->Path(1).size(), 4u);
    // An object that has its own collider keeps it as it is.
    const auto* own = level.Object("Owned").Find<engine::PolygonCollider>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->PathCount(), 1);
    EXPECT_EQ(own->Path(0).size(), 3u);
    EXPECT_EQ(level.Object("Owned").FindEach<engine::PolygonCollider>().size(), 1u);

    // Dropped above the second block, whose top is 4 above the floor.
    level.PlaceRobot({14.0f, 10.0f});
    level.Seconds(2.0f);
    EXPECT_NEAR(level.RobotAt().y, 4.0f + 1.41f, 0.1f);
}

} // namespace
