/*
 * Checks where a SpriteRenderer says it is and what it draws, for a sprite made of flat shapes and
 * for one read from an SVG drawing. Both are the same 2 x 1 box with its pivot at the left end, so
 * mirroring moves the box to the other side of the pivot and shows up in the numbers. The expected
 * screen positions come from the camera's own WorldToScreen.
 */
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {
void ExpectBox(const AxisBox& box, Vec3 min, Vec3 max) {
    for (int k = 0; k < 2; ++k) {
        const Vec3 got = k == 0 ? box.Min() : box.Max();
        const Vec3 want = k == 0 ? min : max;
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
        EXPECT_NEAR(got.z, want.z, 1e-5f);
    }
}

// A 2 x 1 box whose pivot sits at its left end.
AssetRef<Sprite> Bar() {
    // The pivot becomes the origin, so the box covers x from 0 to 2 and y from -0.5 to 0.5.
    return {"bar", Sprite::FromJson(Json::parse(R"({"pivot": [0, 0.5],
        "shapes": [{"polygon": [[0, 0], [2, 0], [2, 1], [0, 1]], "color": "#808080"}]})"),
                                    "bar")};
}
} // namespace

TEST(SpriteRenderer, BoundsFollowScaleAndMoveAtOnceAndWhileHidden) {
    test::RenderWorld w;
    SpriteRenderer* r = w.AddSprite("bar", {1, 1, 0}, Bar());
    // Stays disabled for the whole test, so each box below is that of a hidden sprite.
    r->SetEnabled(false);
    ExpectBox(r->Bounds(), {1, 0.5f, 0}, {3, 1.5f, 0});

    r->GetTransform().SetLocalScale({3, 2, 1});
    // The width of 2 grows to 6 from the pivot at x = 1, and the height of 1 to 2 around y = 1.
    ExpectBox(r->Bounds(), {1, 0, 0}, {7, 2, 0});
    r->GetTransform().SetPosition({-1, 0, 2});
    ExpectBox(r->Bounds(), {-1, -1, 2}, {5, 1, 2});

    // Mirroring turns the picture about its pivot.
    r->SetFlipX(true);
    ExpectBox(r->Bounds(), {-7, -1, 2}, {-1, 1, 2});

    // A parent's scale counts too.
    SceneObject* parent = w.world.CreateObject("parent");
    parent->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // With false the local values stay and the parent's scale acts on them: the pivot moves from
    // -1 to -0.5 and the width shrinks from 6 to 3, giving -3.5 to -0.5.
    r->Owner().SetParent(parent, false);
    ExpectBox(r->Bounds(), {-3.5f, -0.5f, 2}, {-0.5f, 0.5f, 2});
}

TEST(SpriteRenderer, DrawsMirroredAndTintedWhereTheCameraSeesIt) {
    test::RenderWorld w;
    SpriteRenderer* r = w.AddSprite("bar", {0, 0, 0}, Bar());
    // Blue is above 1 on purpose: 128 / 255 times 2 would be just over 1 and has to stop there.
    r->SetColor({1, 0.5f, 2, 0.5f});

    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        r->SetFlipX(flip);
        DrawList list(1280, 720);
        r->Draw(w.camera->Projection(), list);
        ASSERT_EQ(list.TriangleCount(), 2u);
        const Vec3 farEnd = w.camera->WorldToScreen({flip ? -2.0f : 2.0f, 0, 0});
        // The pivot at x = 0 falls on the middle of the 1280 wide screen, so the search for the
        // farthest vertex starts there and goes left or right with the flip.
        float extreme = 640;
        for (const DrawVertex& v : list.Vertices()) {
            extreme = flip ? std::min(extreme, v.position.x) : std::max(extreme, v.position.x);
            // Grey tinted by (1, 0.5, 2, 0.5): blue saturates.
            EXPECT_NEAR(v.color.r, 128.0f / 255, 1e-5f);
            EXPECT_NEAR(v.color.g, 64.0f / 255, 1e-5f);
            EXPECT_NEAR(v.color.b, 1.0f, 1e-5f);
            EXPECT_NEAR(v.color.a, 0.5f, 1e-5f);
        }
        EXPECT_NEAR(extreme, farEnd.x, 1e-2f);
    }
}

TEST(SpriteRenderer, ADrawingIsOneQuadOfItsPictureMirroredWithItsCornersAndTinted) {
    const std::string path = ::testing::TempDir() + "zarbo-bar-" + std::to_string(getpid()) + ".svg";
    // The same 2 x 1 box as Bar(), pivot at its left end.
    std::ofstream(path) << R"(<svg viewBox="0 -50 200 100" width="2" height="1"></svg>)";
    const auto drawing = Sprite::FromSvg(path);
    // Removed before the assertion, which may leave the test, so that no file stays behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(drawing);
    test::RenderWorld w;
    SpriteRenderer* r = w.AddSprite("bar", {0, 0, 0}, {"bar", drawing});
    r->SetColor({1, 0.5f, 2, 0.5f});
    ExpectBox(r->Bounds(), {0, -0.5f, 0}, {2, 0.5f, 0});

    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        r->SetFlipX(flip);
        DrawList list(1280, 720);
        r->Draw(w.camera->Projection(), list);
        ASSERT_EQ(list.Commands().size(), 1u);
        EXPECT_EQ(list.Commands()[0].art, drawing.get());
        ASSERT_EQ(list.TriangleCount(), 2u);
        // The picture's top-left corner is at the pivot's end, its right edge at the far end, whichever
        // way the sprite faces.
        const float pivotX = w.camera->WorldToScreen({0, 0, 0}).x;
        const float farX = w.camera->WorldToScreen({flip ? -2.0f : 2.0f, 0, 0}).x;
        const float top = w.camera->WorldToScreen({0, 0.5f, 0}).y;
        for (const DrawVertex& v : list.Vertices()) {
            // The texture coordinates stay with their corners when the sprite is flipped, so the
            // picture's left edge is at the pivot both times and only the right edge changes
            // sides.
            EXPECT_NEAR(v.position.x, v.uv.x < 0.5f ? pivotX : farX, 1e-2f);
            if (v.uv.y < 0.5f) {
                EXPECT_NEAR(v.position.y, top, 1e-2f);
            }
            // The vertices carry the tint alone, with blue limited to 1; the picture's own colours
            // come from the art of the command.
            EXPECT_NEAR(v.color.g, 0.5f, 1e-5f);
            EXPECT_NEAR(v.color.b, 1.0f, 1e-5f);
            EXPECT_NEAR(v.color.a, 0.5f, 1e-5f);
        }
    }
    // A flat sprite after a drawing starts a run of its own.
    DrawList list(1280, 720);
    // The two uses of the drawing cannot share a command, because the flat box has to be painted
    // between them.
    r->Draw(w.camera->Projection(), list);
    w.AddSprite("flat", {0, 0, 0}, Bar())->Draw(w.camera->Projection(), list);
    r->Draw(w.camera->Projection(), list);
    ASSERT_EQ(list.Commands().size(), 3u);
    EXPECT_EQ(list.Commands()[1].art, nullptr);
    EXPECT_EQ(list.Commands()[2].art, drawing.get());
}
