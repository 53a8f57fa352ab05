/*
 * Tests a horizontal row of icons inside a scroll view, as a level picker would use it. RowLayout
 * places the icons and sets the content's width, and ScrollRect turns the part of that width
 * hidden by the view into a position from 0 to 1. Positions are checked in screen pixels, twice
 * the reference units, and input is played frame by frame through the fixture.
 */
#include "UIFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// A scroll view 300 x 100 reference units at the canvas's bottom-left, its content row anchored to the
// view's left edge and holding `icons` icons 50 wide, spaced 10, padded 20 on either side.
struct LevelRow : test::UIWorld {
    ScrollRect* scroll;
    SceneObject* content;
    RowLayout* group;

    explicit LevelRow(int icons) {
        SceneObject* view = Element("scroll", {0, 0}, {300, 100});
        // Starts with zero width; the real width comes from the row once fitContentWidth is set.
        content = Element("content", {0, 0}, {0, 100}, view);
        group = content->AddComponent<RowLayout>();
        group->SetPaddingLeft(20);
        group->SetPaddingRight(20);
        group->SetSpacing(10);
        test::FieldSetter fit;
        fit.numbers["fitContentWidth"] = 1;
        group->Fields(fit);
        for (int i = 0; i < icons; ++i) AddIcon("icon " + std::to_string(i), 50);
        scroll = view->AddComponent<ScrollRect>();
        test::FieldSetter data;
        data.refs["content"] = content;
        scroll->Fields(data);
    }
    SceneObject* AddIcon(const std::string& name, float width) {
        SceneObject* icon = Element(name, {0, 0}, {width, 40}, content);
        // A centred pivot means the row has to allow for half of each icon's width when placing
        // its left edge.
        icon->Find<UiRect>()->SetPivot({0.5f, 0.5f});
        return icon;
    }
    float LeftOf(const std::string& name) const {
        return world.Find(name)->Find<UiRect>()->WorldCorners()[0].x;
    }
};
} // namespace

// The inactive icon takes up neither width nor spacing, and the scaled one counts at its scaled
// width of 100.
TEST(RowLayout, LaysOutActiveChildrenInARowEachFrame) {
    LevelRow row(3);
    row.world.Find("icon 1")->GetTransform().SetLocalScale({2, 2, 1});
    row.world.Find("icon 2")->SetActive(false);
    row.AddIcon("late", 30);
    row.Frame();
    // Pixels are twice the reference units: 20 padding, 50, 10, 100 (scaled), 10, 30.
    EXPECT_FLOAT_EQ(row.LeftOf("icon 0"), 40);
    EXPECT_FLOAT_EQ(row.LeftOf("icon 1"), 160);
    EXPECT_FLOAT_EQ(row.LeftOf("late"), 380);
    EXPECT_FLOAT_EQ(row.content->Find<UiRect>()->RectWidth(), 20 + 50 + 10 + 100 + 10 + 30 + 20);
    // Centred in the row's height.
    const auto corners = row.world.Find("icon 0")->Find<UiRect>()->WorldCorners();
    EXPECT_FLOAT_EQ((corners[0].y + corners[1].y) / 2, 100);

    row.group->SetPaddingLeft(0);
    row.Frame();
    EXPECT_FLOAT_EQ(row.LeftOf("icon 0"), 0);
}

TEST(UIScrollRect, HorizontalPositionGoesBothWaysAndPastTheEnds) {
    LevelRow row(11); // 20 + 11 * 50 + 10 * 10 + 20 = 690 wide in a 300 view: 390 hidden
    // Set before any frame has laid the row out.
    row.scroll->SetHorizontalNormalizedPosition(1);
    // No frame has run, so the setter itself must have brought the content's width up to date;
    // with the initial width of 0 there would be no 390 to scroll.
    EXPECT_FLOAT_EQ(row.LeftOf("content"), -390 * 2);
    EXPECT_NEAR(row.scroll->HorizontalNormalizedPosition(), 1, 1e-5f);
    // Values outside 0 to 1 must survive a frame unclamped: 1.08 puts the content at -842.4 pixels
    // and -0.1 at +78.
    for (float position : {0.0f, 0.25f, 1.08f, -0.1f}) {
        row.scroll->SetHorizontalNormalizedPosition(position);
        row.Frame();
        EXPECT_NEAR(row.scroll->HorizontalNormalizedPosition(), position, 1e-5f);
        EXPECT_NEAR(row.LeftOf("content"), -390 * 2 * position, 1e-2f);
    }
}

TEST(UIScrollRect, DraggingAcrossAButtonScrollsInsteadOfClicking) {
    LevelRow row(11);
    int clicks = 0;
    row.world.Find("icon 0")->AddComponent<Button>()->AddListener([&] { ++clicks; });
    row.Frame();

    row.In().SetMousePosition({80, 100}); // on icon 0
    row.In().SetMouseButton(0, true);
    row.Frame();
    // The content follows the pointer 40 pixels left, so icon 0 now spans 0 to 100 and is still
    // under the pointer at release. The missing click is therefore due to the drag, not to letting
    // go off the button.
    row.In().SetMousePosition({40, 100});
    row.Frame();
    row.In().SetMouseButton(0, false);
    row.Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(row.scroll->HorizontalNormalizedPosition(), 40.0f / 780, 1e-4f);

    // Dragging stops at the ends.
    row.In().SetMousePosition({500, 100});
    row.In().SetMouseButton(0, true);
    row.Frame();
    row.In().SetMousePosition({-5000, 100});
    row.Frame();
    row.In().SetMouseButton(0, false);
    row.Frame();
    EXPECT_NEAR(row.scroll->HorizontalNormalizedPosition(), 1, 1e-5f);
    EXPECT_EQ(clicks, 0);

    // At position 1 icon 0 lies far left of the view. Going back to 0 puts it under (80, 100)
    // again, where a press without movement still clicks.
    row.scroll->SetHorizontalNormalizedPosition(0);
    row.Click({80, 100});
    EXPECT_EQ(clicks, 1);
}
