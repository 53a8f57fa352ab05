/*
 * Drives the input state by hand, with no window or device: device events go in through the
 * setters, BeginFrame turns them into what a frame sees, and queries read the result. Between
 * BeginStep and EndStep the same queries answer for a physics step instead, from edges and ended
 * touches gathered since the last step. The tests therefore depend on call order, events first,
 * then the frame, then its steps. They also cover smoothed axes, touch phases and tracking of the
 * last device used.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>

using engine::Input;
using engine::TouchPhase;

TEST(Input, KeyboardAxisRisesWhileHeldAndFallsBackAfterRelease) {
    Input input;
    input.SetKey("right", true);
    float last = 0.0f;
    // Each of the ten frames must raise the value strictly, so the ramp has to last longer than
    // 10/60, about 0.17 s. The 30 further frames then bring it to exactly 1.
    for (int frame = 0; frame < 10; ++frame) {
        input.BeginFrame(1.0f / 60.0f);
        EXPECT_GT(input.Axis("Horizontal"), last);
        last = input.Axis("Horizontal");
    }
    for (int frame = 0; frame < 30; ++frame) input.BeginFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 1.0f);
    input.SetKey("right", false);
    // One frame after release the value must lie strictly between 0 and 1, which shows a gradual
    // fall rather than a jump to zero.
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
    // A single frame is enough to go from full right to below zero. A plain fall would still be
    // positive here, as the test above shows, so the axis must drop its old value when the
    // direction reverses.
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
    // The edges are read after this call, which gathers the events set before it; the next
    // BeginFrame clears them while the key still reads as held.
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

// Frames without a physics step (a fast display) keep their edges for the next step, which sees them
// once; a tap shorter than a frame reads as held-or-tapped; a paused frame keeps its edges to itself.
TEST(Input, EdgesWaitForThePhysicsStepThatSeesThemOnce) {
    Input input;
    input.SetKey("space", true);
    input.SetKey("space", false);
    input.SetMouseButton(0, true);
    input.SetMouseButton(0, false);
    // Press and release both arrive before the frame, so the key ends up not held, yet its down
    // edge is kept. KeyHeldOrTapped combines the two, so such a short tap is not lost.
    input.BeginFrame(0.007f);
    EXPECT_TRUE(input.KeyWentDown("space"));
    EXPECT_FALSE(input.KeyHeld("space"));
    EXPECT_TRUE(input.KeyHeldOrTapped("space"));
    input.BeginFrame(0.007f); // a frame without a step: its own edges are gone
    EXPECT_FALSE(input.KeyWentDown("space"));
    // From here until EndStep the queries read the step's view, so the edge that the last frame no
    // longer shows is visible again.
    input.BeginStep();
    EXPECT_TRUE(input.KeyWentDown("space"));
    EXPECT_TRUE(input.KeyWentUp("space"));
    EXPECT_TRUE(input.MouseHeldOrTapped(0));
    input.EndStep();
    input.BeginStep(); // a second step in the same frame
    EXPECT_FALSE(input.KeyWentDown("space"));
    EXPECT_FALSE(input.MouseWentDown(0));
    input.EndStep();

    input.SetButton("joystick button 0", true);
    // The false argument keeps this frame's edges from being saved for steps. The later step sees
    // no down edge, but the button was not released, so it still reads as held.
    input.BeginFrame(0.02f, false); // paused: nothing samples physics steps now
    EXPECT_TRUE(input.ButtonWentDown("joystick button 0"));
    input.BeginFrame(0.02f);
    input.BeginStep();
    EXPECT_FALSE(input.ButtonWentDown("joystick button 0"));
    EXPECT_TRUE(input.ButtonHeldOrTapped("joystick button 0"));
    input.EndStep();
}

// A tap that begins and ends in a frame without a step is shown to the next step, and only to it.
TEST(Input, ATouchThatEndedUnseenWaitsForTheNextStep) {
    Input input;
    input.TouchBegin(4, {30, 40});
    input.TouchEnd(4, {30, 40});
    input.BeginFrame(0.007f);
    // GetTouch takes an index into the current touches, not the finger id, so finger 4 is found at
    // 0.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // The frame view drops the ended touch here while the step view still holds it, since no step
    // has run yet.
    input.BeginFrame(0.007f);
    EXPECT_EQ(input.TouchCount(), 0);
    input.BeginStep();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, (engine::Vec2{30, 40}));
    input.EndStep();
    input.BeginFrame(0.007f);
    input.BeginStep();
    EXPECT_EQ(input.TouchCount(), 0);
    input.EndStep();

    // Seen by the first of two steps in its frame: not by the second, nor by the next frame's.
    input.TouchBegin(5, {1, 2});
    input.TouchEnd(5, {1, 2});
    input.BeginFrame(0.04f);
    input.BeginStep();
    EXPECT_EQ(input.TouchCount(), 1);
    input.EndStep();
    input.BeginStep();
    EXPECT_EQ(input.TouchCount(), 0);
    input.EndStep();
    input.BeginFrame(0.02f);
    input.BeginStep();
    EXPECT_EQ(input.TouchCount(), 0);
    input.EndStep();
}

TEST(Input, TouchesCarryTheirMovementSinceTheLastFrameAndEnd) {
    Input input;
    input.TouchBegin(7, {100, 100});
    input.BeginFrame(0.02f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    input.TouchMove(7, {110, 95});
    input.TouchMove(7, {120, 90});
    // Both moves fall into one frame and add up: from (100, 100) to (120, 90) is (20, -10), not
    // just the last move's (10, -5).
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.x, 20.0f);
    EXPECT_FLOAT_EQ(input.GetTouch(0).deltaPosition.y, -10.0f);
    // With no event in this frame the finger stays listed, as Stationary with a zero delta.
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
    // The raw value is clamped to 1 and can be read at once, without a BeginFrame.
    input.SetAxis("LeftStickHorizontal", 3.0f);
    EXPECT_FLOAT_EQ(input.Axis("LeftStickHorizontal"), 1.0f);
    input.SetAxis("Horizontal", -0.5f);
    EXPECT_FLOAT_EQ(input.Axis("Horizontal"), -0.5f);
    input.SetKey("right", true);
    // The raw axis still holds -0.5, so a positive reading shows that the held key takes over
    // rather than being added to or hidden by it.
    input.BeginFrame(0.1f);
    EXPECT_GT(input.Axis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(input.Axis("Unknown"), 0.0f);
}

TEST(Input, TheLastDeviceUsedFollowsPressesAndATouchIsRememberedForTheSession) {
    engine::Input in;
    EXPECT_EQ(in.LastDevice(), engine::InputDevice::KeyboardAndMouse);
    EXPECT_FALSE(in.TouchSeen());
    struct Step {
        std::function<void(engine::Input&)> act;
        engine::InputDevice after;
    };
    // The rows run in order on one Input, so each expected device also depends on the rows before
    // it. A release never switches the device. A stick at 0.3 leaves the keyboard in charge while
    // -0.6 switches to the pad, so the threshold lies between them and ignores the sign.
    const std::vector<Step> steps = {
        {[](engine::Input& i) { i.SetButton("joystick button 0", true); }, engine::InputDevice::GamePad},
        {[](engine::Input& i) { i.SetKey("left", false); }, engine::InputDevice::GamePad}, // a release
        {[](engine::Input& i) { i.SetKey("left", true); }, engine::InputDevice::KeyboardAndMouse},
        {[](engine::Input& i) { i.SetAxis("LeftStickHorizontal", 0.3f); },
         engine::InputDevice::KeyboardAndMouse},
        {[](engine::Input& i) { i.SetAxis("LeftStickHorizontal", -0.6f); }, engine::InputDevice::GamePad},
        {[](engine::Input& i) { i.SetMouseButton(0, true); }, engine::InputDevice::KeyboardAndMouse},
        {[](engine::Input& i) {
             i.TouchBegin(0, {10, 10});
         },
         engine::InputDevice::Touch},
        {[](engine::Input& i) { i.SetButton("joystick button 0", false); }, engine::InputDevice::Touch},
    };
    for (size_t n = 0; n < steps.size(); ++n) {
        steps[n].act(in);
        EXPECT_EQ(in.LastDevice(), steps[n].after) << "step " << n;
    }
    in.TouchEnd(0, {10, 10});
    // Enough frames for the touch to be reported as ended and then removed, so TouchSeen cannot be
    // answering from the current touch list.
    for (int frame = 0; frame < 3; ++frame) in.BeginFrame(0.02f);
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_TRUE(in.TouchSeen());
}
