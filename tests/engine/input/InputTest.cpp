#include "engine/input/Input.h"

#include <gtest/gtest.h>

using engine::Input;
using engine::TouchPhase;

TEST(Input, KeyboardAxisRisesWhileHeldAndFallsBackAfterRelease) {
    Input input;
    input.SetKey("right", true);
    float last = 0.0f;
    for (int frame = 0; frame < 10; ++frame) {
        input.BeginFrame(1.0f / 60.0f);
        EXPECT_GT(input.Axis("Horizontal"), last);
        last = input.Axis("Horizontal");
    }
    for (int frame = 0; frame < 30; ++frame) input.BeginFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 1.0f);
    input.SetKey("right", false);
    input.BeginFrame(1.0f / 60.0f);
    const float falling = input.Axis("Horizontal");
    EXPECT_GT(falling, 0.0f);
    EXPECT_LT(falling, 1.0f);
    for (int frame = 0; frame < 30; ++frame) input.BeginFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 0.0f);
}

TEST(Input, ReversingSnapsThroughZeroAndOpposingKeysCancel) {
    Input input;
    input.SetKey("d", true);
    for (int frame = 0; frame < 60; ++frame) input.BeginFrame(1.0f / 60.0f);
    input.SetKey("d", false);
    input.SetKey("left", true);
    input.BeginFrame(1.0f / 60.0f);
    EXPECT_LT(input.Axis("Horizontal"), 0.0f);
    input.SetKey("right", true); // both held: no push either way
    for (int frame = 0; frame < 60; ++frame) input.BeginFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 0.0f);
}

TEST(Input, PressAndReleaseEdgesBelongToOneFrame) {
    Input input;
    input.SetKey("space", true);
    input.SetButton("joystick button 0", true);
    input.SetMouseButton(0, true);
    input.BeginFrame(0.02f);
    EXPECT_TRUE(input.KeyWentDown("space"));
    EXPECT_TRUE(input.ButtonWentDown("joystick button 0"));
    EXPECT_TRUE(input.MouseWentDown(0));
    input.BeginFrame(0.02f);
    EXPECT_FALSE(input.KeyWentDown("space"));
    EXPECT_TRUE(input.KeyHeld("space"));
    input.SetKey("space", false);
    input.BeginFrame(0.02f);
    EXPECT_TRUE(input.KeyWentUp("space"));
    EXPECT_FALSE(input.KeyHeld("space"));
}

TEST(Input, TouchesCarryTheirMovementSinceTheLastFrameAndEnd) {
    Input input;
    input.TouchBegin(7, {100, 100});
    input.BeginFrame(0.02f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    input.TouchMove(7, {110, 95});
    input.TouchMove(7, {120, 90});
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.x, 20.0f);
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.y, -10.0f);
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.x, 0.0f);
    input.TouchEnd(7, {120, 90});
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.TouchCount(), 0);
    input.TouchMove(3, {1, 1}); // a move for an unknown finger is ignored
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, RawAxesAreClampedAndKeyboardAxesWinWhileMoving) {
    Input input;
    input.SetAxis("LeftStickHorizontal", 3.0f);
    EXPECT_FLOAT_EQ(input.Axis("LeftStickHorizontal"), 1.0f);
    input.SetAxis("Horizontal", -0.5f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), -0.5f);
    input.SetKey("right", true);
    input.BeginFrame(0.1f);
    EXPECT_GT(input.Axis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(input.Axis("Unknown"), 0.0f);
}
