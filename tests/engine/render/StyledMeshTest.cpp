#include "engine/render/StyledMesh.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

SurfaceLook Look() {
    SurfaceLook look;
    look.top = Color::White();
    look.bottom = Color::Black();
    look.edge = Color::Red();
    look.topEdge = {0, 1, 0, 1};
    look.edgeWidth = 0.25f;
    return look;
}

// A box 4 wide and 2 tall, as the level's pieces are given: two triangles sharing a diagonal.
const std::vector<Vec3> kBox{{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}};
const std::vector<int> kBoxTriangles{0, 1, 2, 0, 2, 3};

size_t Count(const std::vector<Renderer::Corner>& corners, Color c) {
    return static_cast<size_t>(std::count_if(corners.begin(), corners.end(),
                                             [&](const Renderer::Corner& k) { return k.color == c; }));
}

} // namespace

TEST(StyledMesh, FillShadesFromTopToBottomAndTheRimRunsInsideTheOutlineOnly) {
    const auto corners = StyledMesh::Build(kBox, kBoxTriangles, Look());
    // Two fill triangles, then two triangles for each of the four outer edges; the shared diagonal has
    // no rim.
    ASSERT_EQ(corners.size(), (2u + 4u * 2u) * 3u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(corners[i].color, corners[i].position.y > 0 ? Color::White() : Color::Black());
    // The top edge is the walkable side; the bottom and both ends are plain edges.
    EXPECT_EQ(Count(corners, {0, 1, 0, 1}), 6u);
    EXPECT_EQ(Count(corners, Color::Red()), 18u);
    for (size_t i = 6; i < corners.size(); ++i) {
        const Vec3 p = corners[i].position;
        EXPECT_TRUE(p.x >= -2 && p.x <= 2 && p.y >= -1 && p.y <= 1) << p.x << ", " << p.y;
    }
}

TEST(StyledMesh, EdgesAreMatchedByPositionAndTheRimNeverFillsAThinPiece) {
    // The same box with a vertex list per triangle: the diagonal still has two triangles.
    const std::vector<Vec3> split{kBox[0], kBox[1], kBox[2], kBox[0], kBox[2], kBox[3]};
    EXPECT_EQ(StyledMesh::Build(split, {0, 1, 2, 3, 4, 5}, Look()).size(), (2u + 8u) * 3u);

    SurfaceLook thick = Look();
    thick.edgeWidth = 5.0f;
    for (const auto& c : StyledMesh::Build(kBox, kBoxTriangles, thick))
        EXPECT_LE(std::abs(c.position.y), 1.0f);
}

TEST(StyledMesh, BadIndicesAreLeftOutAndNoRimMeansFillAlone) {
    SurfaceLook flat = Look();
    flat.edgeWidth = 0.0f;
    EXPECT_EQ(StyledMesh::Build(kBox, {0, 1, 2, 0, 2, 9}, flat).size(), 3u);
    EXPECT_TRUE(StyledMesh::Build({}, {0, 1, 2}, Look()).empty());
}
