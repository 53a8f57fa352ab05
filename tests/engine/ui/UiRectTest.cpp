/*
 * Checks where UI rectangles land in screen pixels against corners worked out by hand. Each test
 * builds a fresh fixture world whose canvas is 800 x 450 units at scale factor 2, so one unscaled
 * canvas unit is two pixels. Sizes and local corners are in canvas units, while Position() and
 * WorldCorners() are in pixels, and mixing the two is the easiest way to get an expected value
 * wrong.
 */
#include "UIFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Corners are compared by index, so their order matters: bottom-left, top-left, top-right,
// bottom-right. The z values are not compared.
void ExpectCorners(const std::array<Vec3, 4>& got, const std::array<Vec3, 4>& want) {
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f);
    }
}
} // namespace

TEST(UiRect, CornersOnAScaledCanvasAreTheLocalCornersScaledFromThePosition) {
    test::UIWorld ui;
    SceneObject* button = ui.Element("left", {10, 20}, {100, 50});
    button->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    UiRect* rect = button->Find<UiRect>();
    // A fatal check, because the pixel values below are worked out for a factor of 2.
    ASSERT_FLOAT_EQ(ui.canvas->Find<Canvas>()->ScaleFactor(), 2.0f);

    ExpectCorners(rect->LocalCorners(), {Vec3{0, 0}, Vec3{0, 50}, Vec3{100, 50}, Vec3{100, 0}});
    // Each unit is 2 * 1.5 = 3 pixels: the position (10, 20) gives (20, 40), and the 100 x 50 size
    // adds 300 and 150. The element's own scale leaves its position alone.
    ExpectCorners(rect->WorldCorners(), {Vec3{20, 40}, Vec3{20, 190}, Vec3{320, 190}, Vec3{320, 40}});
    // The game's own reckoning: corner * f * scale + position.
    const Vec3 at = rect->Position();
    std::array<Vec3, 4> reckoned = rect->LocalCorners();
    for (Vec3& c : reckoned) c = c * (2.0f * 1.5f) + at;
    ExpectCorners(rect->WorldCorners(), reckoned);
    EXPECT_FLOAT_EQ(rect->RectWidth(), 100);

    // A centred pivot, anchored to the canvas's top-right, under a scaled parent.
    SceneObject* holder = ui.Element("holder", {0, 0}, {0, 0});
    holder->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    UiRect* holderRect = holder->Find<UiRect>();
    holderRect->SetAnchorMin({0, 0});
    holderRect->SetAnchorMax({1, 1});
    SceneObject* icon = ui.Element("icon", {-40, -40}, {20, 10}, holder);
    UiRect* iconRect = icon->Find<UiRect>();
    iconRect->SetAnchorMin({1, 1});
    iconRect->SetAnchorMax({1, 1});
    // One unit under the holder is 2 * 0.5 = 1 pixel, so the pivot sits at (800 - 40, 450 - 40) =
    // (760, 410), with 10 pixels to either side and 5 above and below.
    iconRect->SetPivot({0.5f, 0.5f});
    // holder covers the canvas (800 x 450) from (0, 0) at half scale: its top-right is at pixel (800, 450).
    ExpectCorners(iconRect->WorldCorners(), {Vec3{750, 405}, Vec3{750, 415}, Vec3{770, 415}, Vec3{770, 405}});
}

TEST(UiRect, StretchedRectsFollowTheirParentAndTheCanvasIsTheScreen) {
    test::UIWorld ui;
    UiRect& canvasRect = UiRect::Require(*ui.canvas);
    EXPECT_FLOAT_EQ(canvasRect.RectWidth(), 800);
    EXPECT_FLOAT_EQ(canvasRect.RectHeight(), 450);
    EXPECT_EQ(canvasRect.Position(), (Vec3{800, 450, 0}));

    // On a stretched axis the size is added to the anchored span: 800 - 20 = 780 and 450 - 40 =
    // 410.
    SceneObject* panel = ui.Element("panel", {0, 0}, {-20, -40});
    UiRect* rect = panel->Find<UiRect>();
    rect->SetAnchorMax({1, 1});
    rect->SetPivot({0.5f, 0.5f});
    EXPECT_FLOAT_EQ(rect->RectWidth(), 780);
    EXPECT_FLOAT_EQ(rect->RectHeight(), 410);

    // The canvas is now 800 x 600 at one pixel a unit, so the height is 600 - 40 = 560, centred
    // with margins of 10 and 20.
    ui.In().SetScreenSize(800, 600);
    EXPECT_FLOAT_EQ(rect->RectHeight(), 560);
    ExpectCorners(rect->WorldCorners(), {Vec3{10, 20}, Vec3{10, 580}, Vec3{790, 580}, Vec3{790, 20}});
}

TEST(UiRect, MovedAwayAndBackAndResizedInHeightOnly) {
    test::UIWorld ui;
    SceneObject* box = ui.Element("hint box", {100, 200}, {300, 80});
    UiRect* rect = box->Find<UiRect>();
    rect->SetPivot({0.5f, 1});
    const Vec3 home = rect->Position();
    const auto corners = rect->WorldCorners();

    rect->SetPosition({10000, 10000, 0});
    EXPECT_EQ(rect->Position(), (Vec3{10000, 10000, 0}));
    // One pixel below the top-centre pivot lies inside the box while it is at home, so this fails
    // if the frame stays behind when the position changes.
    EXPECT_FALSE(rect->Frame().Contains({home.x, home.y - 1}));
    rect->SetPosition(home);
    ExpectCorners(rect->WorldCorners(), corners);

    rect->SetHeight(145);
    EXPECT_FLOAT_EQ(rect->RectHeight(), 145);
    EXPECT_FLOAT_EQ(rect->RectWidth(), 300);
    EXPECT_EQ(rect->Position(), home); // grows down from its top-centre pivot
}
