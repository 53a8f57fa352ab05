/*
 * Checks what SceneRenderer puts into a DrawList and in which order: sorting, culling, several
 * cameras with the UI on top, and meshes with bad indices. Each drawn square gets its own red
 * value, which PaintOrder reads back from the vertices, so an expected picture is just a list of
 * numbers.
 */
#include "RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/render/MeshShape.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// The red channel of each triangle in painting order, as a tag of what drew it.
std::vector<int> PaintOrder(const DrawList& list) {
    std::vector<int> tags;
    // A square is two triangles, so six vertices give one tag. This only holds while everything in
    // the list is drawn with six vertices.
    for (size_t i = 0; i < list.Vertices().size(); i += 6)
        tags.push_back(static_cast<int>(list.Vertices()[i].color.r * 255 + 0.5f));
    return tags;
}

// Gives the colour that PaintOrder reads back as the tag, so 10 becomes "#0a0000". The tag must
// lie within 0 to 255: 256 would need three digits, be cut to "#100000" and come back as 16.
std::string Red(int tag) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x0000", tag);
    return buf;
}
} // namespace

TEST(SceneRenderer, PaintsFarToNearThenBySortingOrder) {
    test::RenderWorld w;
    w.AddSprite("far", {0, 0, 5}, test::SquareSprite(Red(1)));
    w.AddSprite("near", {0, 0, -1}, test::SquareSprite(Red(2)));
    w.AddSprite("plane top", {0.5f, 0, 0}, test::SquareSprite(Red(3)))->SetSortingOrder(2);
    w.AddSprite("plane low", {-0.5f, 0, 0}, test::SquareSprite(Red(4)))->SetSortingOrder(-1);
    w.AddSprite("plane low too", {0, 0.5f, 0}, test::SquareSprite(Red(5)))->SetSortingOrder(-1);

    DrawList list(1280, 720);
    SceneRenderer(w.world).DrawCamera(*w.camera, list);
    // Depth decides first: 1 is farthest and 2 nearest, whatever their sorting orders. On the
    // plane z = 0 the order -1 comes before 2, and the equal pair 4 and 5 keeps the order in which
    // it was made.
    EXPECT_EQ(PaintOrder(list), (std::vector<int>{1, 4, 5, 3, 2}));
    EXPECT_EQ(list.Commands().size(), 1u); // one geometry call for the lot
}

TEST(SceneRenderer, LeavesOutWhatTheCameraCannotSee) {
    test::RenderWorld w;
    // The view at z = 0 spans about +-10.3 x +-5.8 units.
    w.AddSprite("centre", {0, 0, 0}, test::SquareSprite(Red(1)));
    // The square covers x from -12 to -10 and so reaches over the edge at -10.3. The one at 12
    // starts at 11 and stays outside.
    w.AddSprite("across the left edge", {-11, 0, 0}, test::SquareSprite(Red(2)));
    w.AddSprite("off to the right", {12, 0, 0}, test::SquareSprite(Red(3)));
    w.AddSprite("off above", {0, 7.5f, 0}, test::SquareSprite(Red(4)));
    w.AddSprite("behind the camera", {0, 0, -20}, test::SquareSprite(Red(5)));
    w.AddSprite("beyond the far plane", {0, 0, 2000}, test::SquareSprite(Red(6)));
    w.AddSprite("hidden", {1, 1, 0}, test::SquareSprite(Red(7)))->SetEnabled(false);
    w.AddSprite("inactive", {1, 1, 0}, test::SquareSprite(Red(8)))->Owner().SetActive(false);
    // Off screen while the camera looks elsewhere, on screen once it turns.
    w.AddSprite("up the turned screen", {0, 9, 0}, test::SquareSprite(Red(9)));

    DrawList straight(1280, 720);
    SceneRenderer(w.world).DrawCamera(*w.camera, straight);
    EXPECT_EQ(PaintOrder(straight), (std::vector<int>{1, 2}));

    // A quarter turn swaps the extents to about +-5.8 x +-10.3. Square 2 drops out, while 4 and 9,
    // which begin at y = 6.5 and y = 8, come into view.
    w.camera->GetTransform().SetAngles({0, 0, 90});
    DrawList turned(1280, 720);
    SceneRenderer(w.world).DrawCamera(*w.camera, turned);
    EXPECT_EQ(PaintOrder(turned), (std::vector<int>{1, 4, 9}));
}

TEST(SceneRenderer, FrameHasCamerasByDepthThenTheUI) {
    test::RenderWorld w;
    w.AddSprite("seen by both", {0, 0, 0}, test::SquareSprite(Red(1)));
    SceneObject* second = w.world.CreateObject("front camera");
    second->GetTransform().SetPosition({0, 0, -10});
    auto* front = second->AddComponent<Camera>();
    front->SetDepth(1);
    w.camera->SetDepth(-1);
    SceneObject* measuring = w.world.CreateObject("test camera");
    measuring->GetTransform().SetPosition({0, 0, -10});
    // This camera sees the sprite too, so if it were drawn there would be a third 1 in the list.
    measuring->AddComponent<Camera>()->SetRenders(false);

    SceneObject* canvas = w.world.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* panel = w.world.CreateObject("panel", canvas);
    // Red is 10 / 255 so that the panel reads back as tag 10, after the sprite's 1 from each of
    // the two drawing cameras.
    panel->AddComponent<Image>()->SetColor({10.0f / 255, 0, 0, 1});

    const DrawList frame = SceneRenderer(w.world).Render();
    EXPECT_EQ(PaintOrder(frame), (std::vector<int>{1, 1, 10}));
    EXPECT_EQ(frame.ClearColor(), w.camera->BackgroundColor());
}

TEST(SceneRenderer, MeshesDrawTheirGoodTrianglesAndReportBadIndices) {
    test::RenderWorld w;
    SceneObject* piece = w.world.CreateObject("piece", w.world.CreateObject("level"));
    auto* mesh = piece->AddComponent<MeshShape>();
    LogCapture log;
    // Read in threes: 0, 1, 2 is good, 0, 2, 7 names a vertex beyond the four, and the last 0 is
    // left over. That gives two reports and one triangle to draw.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 7, 0});
    EXPECT_TRUE(
        log.Contains("level/piece: MeshShape.triangles: 7 indices is not a whole number of triangles"));
    EXPECT_TRUE(log.Contains("level/piece: MeshShape.triangles: index 5 is 7, but there are 4 vertices"));

    DrawList list(1280, 720);
    SceneRenderer(w.world).DrawCamera(*w.camera, list);
    EXPECT_EQ(list.TriangleCount(), 1u);
}
