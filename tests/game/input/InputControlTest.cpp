// The input side of InputControl in a small level: on-screen buttons and world touches, keyboard and
// game-pad steering and jumps, the right stick, gestures, the mouse, the paused screens' confirm button,
// and the set-up before the first frame.

#include "InputControlWorld.h"

#include "engine/audio/SoundListener.h"
#include "engine/core/HeadlessAppServices.h"
#include "engine/core/Log.h"
#include "game/level/ZarboAppears.h"

using namespace inputtest;

namespace {

// Adds a one-finger probe to the shared small level. The tests follow one pattern: write settings,
// Build, Settle when a shot or a camera at rest matters, feed the input, Step, then read the
// fields of the robot, the controller and InputControl directly. Tests with several cases call
// Fresh before each Build, so that no world state leaks from one case to the next, while the
// settings store does carry over.
class InputControlTest : public InputControlWorld {
protected:
    // What one physics step with a touch at `point` did.
    struct Effect {
        bool steered;
        bool fired;
        bool panned;
    };
    // Takes the three values before the touch and compares them after the finger is lifted, one
    // step for each. It sees changes, not actions: steering to the direction the robot already has
    // would count as not steered, so call it with the robot at rest.
    Effect TouchOnce(Vec2 point) {
        const float direction = robot->directionFromOnScreen;
        const int shots = ShotsFired();
        const float panned = input->lastPanningTime;
        in().TouchBegin(1, point);
        Step();
        in().TouchEnd(1, point);
        Step();
        return {robot->directionFromOnScreen != direction, ShotsFired() != shots,
                input->lastPanningTime != panned};
    }
};

// Records the input mode right after the controller's physics step, before any frame step.
class ModeProbe final : public engine::Component {
public:
    // Must be set before the next step, because PhysicsStep reads through it without a check.
    game::SceneController* controller = nullptr;
    // One entry for each physics step since the last clear.
    std::vector<bool> seen;
    void PhysicsStep() override { seen.push_back(controller->movingNotShooting); }
};

// The fixture places the right button at (0, 0), so a right position can come only from
// InputControl. In reference units the left button starts at 16 and is 64 x 1.3 = 83.2 wide, so it
// ends at 99.2 and the right one must start at 131.2.
TEST_F(InputControlTest, OnScreenButtonsSitWhereTheCanvasDrawsThemWithTheRightOne32UnitsPastTheScaledLeft) {
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{800, 480}}) {
        SCOPED_TRACE(width);
        Fresh();
        Build({.width = width, .height = height});
        // Pixels per reference unit: 1.6 at 1280 pixels wide and 1.0 at 800, so the gap of 32
        // units is 51.2 pixels on the wider screen.
        const float f = static_cast<float>(width) / 800.0f;
        const std::pair<const game::InputControl::Corners*, engine::SceneObject*> buttons[] = {
            {&input->leftButtonCorners, input->leftButton.Get()},
            {&input->rightButtonCorners, input->rightButton.Get()},
            {&input->jumpButtonCorners, input->jumpButton.Get()},
            {&input->pauseButtonCorners, input->pauseButton.Get()},
            {&input->moveNotShootButtonCorners, input->moveNotShootButton.Get()},
            {&input->laserButtonCorners, input->laserButton.Get()}};
        // The corners kept for hit tests must match what the canvas draws, in the same corner
        // order; a touch would otherwise miss a button that the player sees.
        for (const auto& [corners, button] : buttons) {
            const auto drawn = button->Find<engine::UiRect>()->WorldCorners();
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_NEAR((*corners)[i].x, drawn[i].x, 0.01f) << button->Name() << " corner " << i;
                EXPECT_NEAR((*corners)[i].y, drawn[i].y, 0.01f) << button->Name() << " corner " << i;
            }
        }
        // With nothing stored, the left button gets the default scale of 1.3 and the pause button
        // keeps its own size.
        EXPECT_EQ(input->leftButton->GetTransform().LocalScale(), (Vec3{1.3f, 1.3f, 1.3f}));
        EXPECT_EQ(input->pauseButton->GetTransform().LocalScale(), (Vec3{1.0f, 1.0f, 1.0f}));
        // Corner 3 of the left button lies on its right edge and corner 0 of the right button on
        // its left edge, so this is the free space between them.
        EXPECT_NEAR(input->rightButtonCorners[0].x - input->leftButtonCorners[3].x, 32.0f * f, 0.01f);
        EXPECT_NEAR(input->rightButtonCorners[0].y, input->leftButtonCorners[0].y, 0.01f);
    }
}

// A touch in the gap does nothing in either mode, so a thumb that slips between the buttons
// neither fires nor pans. With the buttons hidden, the same spot on the left button belongs to the
// world again: it fires in shooting mode and pans in explore mode.
TEST_F(InputControlTest, TheSteeringAreaOwnsTheGapBetweenItsButtonsUnlessTheButtonsAreHidden) {
    struct Case {
        const char* name;
        bool hidden;
        bool shooting;
        const char* where;
        Effect expected;
    };
    const Case cases[] = {
        {"gap, shooting", false, true, "gap", {false, false, false}},
        {"gap, explore", false, false, "gap", {false, false, false}},
        {"left button", false, true, "left", {true, false, false}},
        {"hidden left button, shooting", true, true, "left", {false, true, false}},
        {"hidden left button, explore", true, false, "left", {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Written in both cases, since the store outlives Fresh and a 1 from an earlier case would
        // stay. It has to come before Build, which is when the setting is read.
        store.SetInt("HideOnScreenButtons", c.hidden ? 1 : 0);
        Build();
        Settle();
        Shooting(c.shooting);
        const auto& left = input->leftButtonCorners;
        // Half way between the left button's right edge and the right button's left edge, at the
        // height of the left button's middle.
        const Vec2 gap{(left[2].x + input->rightButtonCorners[0].x) * 0.5f, Middle(left).y};
        const Effect e = TouchOnce(std::string(c.where) == "gap" ? gap : Middle(left));
        EXPECT_EQ(e.steered, c.expected.steered);
        EXPECT_EQ(e.fired, c.expected.fired);
        EXPECT_EQ(e.panned, c.expected.panned);
        // Checked after the touch on purpose: without the "TouchButtons" setting the steering
        // buttons appear with the first touch.
        EXPECT_EQ(input->leftButton->ActiveSelf(), !c.hidden);
    }
}

// The steering area is used up; the jump button's touch falls through to the world and fires.
TEST_F(InputControlTest, WhileTheKeyboardSteersTouchesOnTheSteeringAndJumpButtonsNeitherSteerNorJump) {
    // The expected shots differ because the steering area takes its touch even when the keyboard
    // overrules it, whereas the jump button lets the touch through.
    const struct {
        const char* button;
        int shotsAdded;
    } cases[] = {{"left", 0}, {"jump", 1}};
    for (const auto& [button, shotsAdded] : cases) {
        SCOPED_TRACE(button);
        Fresh();
        Build();
        Settle();
        Shooting(true);
        // Sets where the axis is heading, not its value, so several steps pass before the keyboard
        // is checked.
        in().SetAxisTarget("Horizontal", 1.0f);
        Run(0.1f);
        ASSERT_TRUE(input->keyboardInputDetected);
        const int shots = ShotsFired();
        const bool left = std::string(button) == "left";
        in().TouchBegin(1, Middle(left ? input->leftButtonCorners : input->jumpButtonCorners));
        Run(0.1f);
        // For the left button this is the real test: had the touch won, the direction would be
        // negative.
        EXPECT_GT(robot->directionFromOnScreen, 0.0f) << "still steering right";
        EXPECT_FALSE(robot->jumpTriggered);
        // The finger stays down for five steps, yet the jump button case expects a single shot.
        EXPECT_EQ(ShotsFired(), shots + shotsAdded);
    }
}

TEST_F(InputControlTest, OnScreenButtonsSteerJumpAndPause) {
    Build();
    Settle();
    in().TouchBegin(1, Middle(input->rightButtonCorners));
    Step();
    EXPECT_GT(robot->directionFromOnScreen, 0.0f);
    in().TouchEnd(1, Middle(input->rightButtonCorners));
    in().TouchBegin(2, Middle(input->jumpButtonCorners));
    Step();
    EXPECT_TRUE(robot->jumpTriggered);
    in().TouchEnd(2, Middle(input->jumpButtonCorners));
    in().TouchBegin(3, Middle(input->pauseButtonCorners));
    Step();
    EXPECT_EQ(world().GetTime().timeScale, 0.0f);
    EXPECT_TRUE(pauseMenu->ActiveSelf());
}

// Keyboard steering depends on the axis being pushed, not on its value: after the release the axis
// is still above 0 for a while, and steering on that value would let the robot roll on after the
// key is up.
TEST_F(InputControlTest, KeyboardAxisSteersOnlyWhilePushedAndTheLeftStickSteersInProportion) {
    Build();
    in().SetAxisTarget("Horizontal", 1.0f);
    Run(0.1f);
    EXPECT_TRUE(input->keyboardInputDetected);
    EXPECT_GT(robot->directionFromOnScreen, 0.0f);
    // Released: the axis falls back toward 0 and steers no more.
    in().SetAxisTarget("Horizontal", 0.0f);
    Step();
    Step();
    // Makes sure that the axis has not yet reached 0; the checks after it would prove nothing
    // otherwise.
    ASSERT_GT(in().Axis("Horizontal"), 0.0f);
    EXPECT_FALSE(input->keyboardInputDetected);
    // Cleared by hand, so that a direction written in the next step would show up.
    robot->directionFromOnScreen = 0.0f;
    Step();
    EXPECT_EQ(robot->directionFromOnScreen, 0.0f);

    // Both signs are tried, because a dead zone that compares the signed value would let one side
    // through.
    for (const float stick : {0.05f, -0.05f}) {
        in().SetAxis("LeftStickHorizontal", stick);
        Step();
        EXPECT_EQ(robot->directionFromOnScreen, 0.0f) << "inside the dead zone at " << stick;
    }
    in().SetAxis("LeftStickHorizontal", -0.3f);
    Run(0.2f);
    // The limiter takes the size of the deflection and the direction keeps its sign: -0.3 gives
    // 0.3 and -0.3.
    EXPECT_FLOAT_EQ(robot->speedLimiter, 0.3f);
    EXPECT_FLOAT_EQ(robot->directionFromOnScreen, -0.3f);
}

// Follows the stick through to the physics: the deflection of 0.5 must end as a rolling speed of 9
// units a second. It needs the floor, because without it the robot has no body to roll.
TEST_F(InputControlTest, LeftStickAtHalfRollsTheRobotAtHalfSpeed) {
    Build({.floor = true});
    Run(0.5f);
    in().SetAxis("LeftStickHorizontal", 0.5f);
    // 75 steps, to let the robot get up to speed before its velocity is read.
    Run(1.5f);
    EXPECT_FLOAT_EQ(robot->speedLimiter, 0.5f);
    EXPECT_FLOAT_EQ(robot->directionFromOnScreen, 0.5f);
    EXPECT_NEAR(body->Velocity().x, 9.0f, 0.1f);
}

// Up is negative on the stick. A stick held at -0.8 asks again in the next step, but one that has
// come back from -0.8 to -0.6 does not, nor does one at -0.4. The keys ask too, unless the robot
// is stunned.
TEST_F(InputControlTest, JumpKeysAndAPushedStickAskForAJumpEachFrame) {
    struct Case {
        const char* name;
        const char* key;
        // The stick's vertical value in the step before the one under test, and in that step
        // itself.
        float stickBefore, stick;
        bool stunned;
        bool jumps;
    };
    const Case cases[] = {
        {"up", "up", 0.0f, 0.0f, false, true},
        {"w", "w", 0.0f, 0.0f, false, true},
        {"space", "space", 0.0f, 0.0f, false, true},
        {"stick pushed up", nullptr, 0.0f, -0.8f, false, true},
        {"stick held up", nullptr, -0.8f, -0.8f, false, true},
        {"stick on its way back", nullptr, -0.8f, -0.6f, false, false},
        {"stick half way", nullptr, 0.0f, -0.4f, false, false},
        {"up while stunned", "up", 0.0f, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Build();
        // The first step makes this the previous stick value. At -0.8 that step may ask for a jump
        // itself, so the flag is cleared before the step that counts.
        in().SetAxis("LeftStickVertical", c.stickBefore);
        Step();
        robot->jumpTriggered = false;
        // One second is far longer than the single 0.02 s step that follows, so the stun cannot
        // run out before the key is served.
        if (c.stunned) robot->robotStunnedUntil = Now() + 1.0f;
        if (c.key) in().SetKey(c.key, true);
        in().SetAxis("LeftStickVertical", c.stick);
        Step();
        EXPECT_EQ(robot->jumpTriggered, c.jumps);
        // The previous value is kept up to date in each case, the stunned one included; a stale
        // one would make the next comparison wrong.
        EXPECT_EQ(input->previousLeftStickVertical, c.stick);
    }
}

// The same stick does two jobs, chosen by the mode. In shooting mode 0.5 is too little to fire and
// 0.8 is enough; in explore mode 0.5 already pans and 0.05 does nothing.
TEST_F(InputControlTest, RightStickFiresOnlyWhenPushedFarInShootingModeAndPansInExploreMode) {
    struct Case {
        const char* name;
        bool shooting;
        float deflection;
        bool fires;
        bool pans;
    };
    const Case cases[] = {
        {"shooting 0.5", true, 0.5f, false, false},
        {"shooting 0.8", true, 0.8f, true, false},
        {"explore 0.5", false, 0.5f, false, true},
        {"explore 0.05", false, 0.05f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Build({.floor = true});
        Settle();
        Shooting(c.shooting);
        const int shots = ShotsFired();
        const Vec2 before = input->manualCamOverride;
        in().SetAxis("RightStickHorizontal", c.deflection);
        // Half the sideways push, upward, so that a swapped axis or a wrong sign changes the
        // expected aim.
        in().SetAxis("RightStickVertical", -0.5f * c.deflection);
        Step();
        EXPECT_EQ(ShotsFired() - shots, c.fires ? 1 : 0);
        EXPECT_EQ(input->haveShotThisUpdate, c.fires);
        EXPECT_EQ(input->panningUsingJoypad, c.pans);
        if (c.fires) {
            // Aimed at the robot plus the stick (up is negative), from just below the robot's centre.
            const engine::SceneObject* bolt = world().Find("Bolt");
            ASSERT_NE(bolt, nullptr);
            // The bolt starts 0.25 below the robot's centre, which adds 0.25 to the climb. For 0.8
            // the aim is (0.8, 0.65), of length about 1.031, so at speed 50 the bolt flies at
            // about (38.8, 31.5).
            const Vec2 aim = Vec2{c.deflection, 0.5f * c.deflection + 0.25f}.Normalized();
            const Vec2 v = bolt->Find<engine::Body2D>()->Velocity();
            EXPECT_NEAR(v.x, aim.x * 50.0f, 0.01f);
            EXPECT_NEAR(v.y, aim.y * 50.0f, 0.01f);
        }
        if (c.pans) {
            // One step moves the camera target by the deflection itself: 0.5 sideways and 0.25 up
            // for the 0.5 case.
            EXPECT_NEAR(input->manualCamOverride.x, before.x + c.deflection, 1e-4f);
            EXPECT_NEAR(input->manualCamOverride.y, before.y + 0.5f * c.deflection, 1e-4f);
        }
    }
}

// A second finger turns the touch into a pinch, and the pair must not fire even though shooting
// mode is on and a single finger at the same place does.
TEST_F(InputControlTest, OneFingerFiresInShootingModeAndTwoFingersZoomInstead) {
    Build();
    Settle();
    Shooting(true);
    const Vec2 world{640.0f, 300.0f};
    EXPECT_TRUE(TouchOnce(world).fired);

    Run(0.5f);
    const int shots = ShotsFired();
    const float zoom = input->zCamPos;
    // The fingers start 100 pixels apart, and one step passes so that this distance is known
    // before they move.
    in().TouchBegin(1, world - Vec2{50.0f, 0.0f});
    in().TouchBegin(2, world + Vec2{50.0f, 0.0f});
    Step();
    // Spread by 20 pixels: the camera comes 20 x 0.1 closer.
    in().TouchMove(1, world - Vec2{60.0f, 0.0f});
    in().TouchMove(2, world + Vec2{60.0f, 0.0f});
    Step();
    // Covers both steps, the one where the fingers land and the one where they spread.
    EXPECT_EQ(ShotsFired(), shots);
    EXPECT_NEAR(input->zCamPos, zoom + 2.0f, 1e-3f);
}

// The finger travels 20 x 10 = 200 pixels to the right, so the camera target has to go left by the
// world width of 200 pixels at the camera's distance. The sum must not depend on how the moves
// fall on physics steps.
TEST_F(InputControlTest, AOneFingerPanFollowsTheFingerAtAnyFrameRate) {
    // Half, one and two times the default frame, so that moves arrive in frames with no physics
    // step as well as in frames with several.
    for (const float frame : {0.01f, 0.02f, 0.04f}) {
        SCOPED_TRACE(frame);
        Fresh();
        Build();
        Settle();
        Shooting(false);
        const Vec2 start{640.0f, 360.0f};
        in().TouchBegin(1, start);
        Step(frame);
        // Read after the finger has landed, so that only its movement is measured.
        const Vec2 before = input->manualCamOverride;
        for (int i = 1; i <= 20; ++i) {
            in().TouchMove(1, start + Vec2{10.0f * static_cast<float>(i), 0.0f});
            Step(frame);
        }
        // One more frame with the finger still, so that a last move that fell in a frame without a
        // physics step is also served.
        Step(frame);
        const float moved = input->manualCamOverride.x - before.x;
        EXPECT_NEAR(moved, -200.0f * WorldPerPixel(-input->zCamPos), 0.01f) << "the world follows the finger";
        EXPECT_NEAR(input->manualCamOverride.y, before.y, 1e-4f);
    }
}

// The choice lives for part of a frame: the physics step selects shooting, then the controller's
// frame step sees that there is no ammunition and goes back to moving. The state after Step cannot
// show this, hence the probe between the two.
TEST_F(InputControlTest, TheLaserButtonWithoutAmmunitionSelectsShootingModeUntilTheNextFrameStep) {
    Build();
    // Created after Build and so after the controller's object; the recorded mode is of use only
    // if the controller's physics step has already run.
    engine::SceneObject* probeObject = world().CreateObject("probe");
    auto* probe = probeObject->AddComponent<ModeProbe>();
    probe->controller = controller;
    controller->playerAmmo = 0;
    Step();
    ASSERT_TRUE(controller->movingNotShooting);
    in().TouchBegin(1, Middle(input->laserButtonCorners));
    // Drops the entries from earlier steps, so that the single one left belongs to the step with
    // the touch.
    probe->seen.clear();
    Step();
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_FALSE(probe->seen[0]) << "shooting mode chosen in the physics step";
    EXPECT_TRUE(controller->movingNotShooting) << "dropped back by the controller's frame step";
    // The button colours are not reset along with the mode: the laser button stays red although
    // the mode is already back to moving.
    EXPECT_EQ(input->laserButton->Find<engine::Image>()->GetColor(), engine::Color::Red());
    EXPECT_EQ(input->moveNotShootButton->Find<engine::Image>()->GetColor(), engine::Color::White());
}

// Unlike a finger, which pans in explore mode, a mouse click on the world fires in both modes.
TEST_F(InputControlTest, TheMouseFiresInEitherModeAndPressesButtons) {
    for (const bool shooting : {true, false}) {
        SCOPED_TRACE(shooting);
        Fresh();
        Build();
        Settle();
        Shooting(shooting);
        engine::LogCapture log;
        in().SetMousePosition({900.0f, 400.0f});
        in().SetMouseButton(0, true);
        Step();
        EXPECT_EQ(ShotsFired(), 1);
        EXPECT_TRUE(log.Contains("so fire at mouse position"));
        // The mouse button is still held while the pointer moves onto the pause button. That
        // pauses the game and adds no shot.
        in().SetMousePosition(Middle(input->pauseButtonCorners));
        Run(0.5f);
        EXPECT_EQ(ShotsFired(), 1);
        EXPECT_EQ(world().GetTime().timeScale, 0.0f);
    }
}

// A full trigger moves the camera by 0.5 in a step. The runs of 100 and 150 steps could cover 50
// and 75 units, so they end exactly on the limits, which is why these checks allow no tolerance.
TEST_F(InputControlTest, TriggersZoomWithinTheLimits) {
    Build();
    Settle();
    const float zoom = input->zCamPos;
    in().SetAxis("LeftTrigger", 1.0f);
    Step();
    EXPECT_NEAR(input->zCamPos, zoom + 0.5f, 1e-4f);
    Run(2.0f);
    EXPECT_EQ(input->zCamPos, input->maxCameraZ);
    in().SetAxis("LeftTrigger", 0.0f);
    in().SetAxis("RightTrigger", 1.0f);
    Run(3.0f);
    EXPECT_EQ(input->zCamPos, input->minCameraZ);
}

// Each case brings up one screen, waits to see that nothing happens by itself, then holds the
// confirm button and checks where the game goes.
TEST_F(InputControlTest, TheConfirmButtonLeavesEachScreenOnlyWhileHeld) {
    struct Case {
        const char* name;
        std::function<void(InputControlTest&)> show;
        std::function<void(InputControlTest&)> check;
    };
    const Case cases[] = {
        {"pause menu", [](InputControlTest& t) { t.controller->PauseGame(); },
         [](InputControlTest& t) {
             EXPECT_EQ(t.world().GetTime().timeScale, 1.0f);
             EXPECT_FALSE(t.pauseMenu->ActiveSelf());
         }},
        {"failure screen", [](InputControlTest& t) { t.failedScreen->SetActive(true); },
         [](InputControlTest& t) {
             // Leaving for another scene takes the level's objects away, so the checks for the
             // failure and completion screens look at the world and the store and not at the
             // fixture's object pointers.
             EXPECT_EQ(t.world().ActiveSceneName(), "LevelSelection");
             EXPECT_FALSE(t.store.HasKey(kScene));
         }},
        {"completion screen", [](InputControlTest& t) { t.completeScreen->SetActive(true); },
         [](InputControlTest& t) {
             EXPECT_EQ(t.world().ActiveSceneName(), "LevelSelection");
             EXPECT_TRUE(t.store.HasKey(kScene)) << "the run was saved";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The completion case saves a result under the level's name, and the failure case requires
        // that there is none, so the store is emptied for each case.
        store.DeleteAll();
        Fresh();
        Build();
        c.show(*this);
        // Two of the screens are switched on directly and not through the controller, so the input
        // has to be disabled by hand.
        input->inputDisabled = true;
        Run(0.5f);
        EXPECT_EQ(world().ActiveSceneName(), kScene) << "nothing happens until the button is held";
        EXPECT_TRUE(pauseMenu->ActiveSelf() || failedScreen->ActiveSelf() || completeScreen->ActiveSelf());
        in().SetButton("joystick button 0", true);
        // Two steps, so that the button is served and a scene change it asks for can take place
        // before the check.
        Step();
        Step();
        c.check(*this);
        in().SetButton("joystick button 0", false);
    }
}

// After the pause check, the input is disabled by hand with the game running, so that it is the
// flag and not stopped time that holds back shots and zoom.
TEST_F(InputControlTest, EscapePausesAndNothingButTheConfirmButtonIsServedWhileDisabled) {
    Build();
    Settle();
    in().SetKey("escape", true);
    Step();
    EXPECT_EQ(world().GetTime().timeScale, 0.0f);
    EXPECT_TRUE(pauseMenu->ActiveSelf());
    controller->ResumeGame();
    input->inputDisabled = true;
    Shooting(true);
    const Vec3 cameraAt = CameraAt();
    const int shots = ShotsFired();
    in().SetAxis("RightStickHorizontal", 1.0f);
    in().SetAxis("LeftTrigger", 1.0f);
    // Moves the robot far from the view; a camera that still followed it would have to move within
    // the next second.
    robot->Owner().GetTransform().SetPosition({-30.0f, 15.0f, 0.0f});
    Run(1.0f);
    EXPECT_EQ(ShotsFired(), shots);
    EXPECT_EQ(CameraAt(), cameraAt) << "the camera stands still";
}

// A jump key or a stick pushed up while a screen has the input asks for no jump, which the robot would
// otherwise serve as soon as the game resumes.
TEST_F(InputControlTest, WhileInputIsDisabledNoJumpIsAskedFor) {
    struct Case {
        const char* name;
        std::function<void(InputControlTest&)> disable;
    };
    const Case cases[] = {
        {"pause", [](InputControlTest& t) { t.controller->PauseGame(); }},
        {"completion", [](InputControlTest& t) { t.controller->LevelComplete(); }},
        {"failure",
         [](InputControlTest& t) {
             // There is no controller call here: the screen is shown and the input disabled
             // directly.
             t.failedScreen->SetActive(true);
             t.input->inputDisabled = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Build();
        Settle();
        c.disable(*this);
        // Cleared after the screen is up, so that a jump asked for while the level settled is not
        // counted.
        robot->jumpTriggered = false;
        in().SetKey("space", true);
        // Key and stick are tried one after the other, each with a step of its own, so that
        // neither can hide the other.
        Step();
        in().SetKey("space", false);
        in().SetAxis("LeftStickVertical", -0.8f);
        Step();
        in().SetAxis("LeftStickVertical", 0.0f);
        Step();
        EXPECT_FALSE(robot->jumpTriggered);
    }
}

// In the pause menu Escape, the pad's Start and its B resume; Escape and Start pause.
TEST_F(InputControlTest, EscapeStartAndBResumeFromThePauseMenu) {
    struct Case {
        const char* name;
        std::function<void(engine::Input&, bool)> press;
        // Whether the control also pauses a running game: true for Escape and Start, false for B.
        bool pauses;
    };
    const Case cases[] = {
        {"Escape", [](engine::Input& in, bool down) { in.SetKey("escape", down); }, true},
        {"Start", [](engine::Input& in, bool down) { in.SetButton("joystick button 11", down); }, true},
        {"B", [](engine::Input& in, bool down) { in.SetButton("joystick button 1", down); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Build();
        Settle();
        // A full press and release with a step for each, so that the second tap is a new press and
        // not the first one still held.
        const auto tap = [&] {
            c.press(in(), true);
            Step();
            c.press(in(), false);
            Step();
        };
        tap();
        EXPECT_EQ(pauseMenu->ActiveSelf(), c.pauses);
        // B has not paused the game, so the controller does it and the second tap again starts
        // from an open pause menu.
        if (!c.pauses) controller->PauseGame();
        tap();
        EXPECT_FALSE(pauseMenu->ActiveSelf());
        EXPECT_EQ(world().GetTime().timeScale, 1.0f);
        EXPECT_FALSE(input->inputDisabled);

        // The completion screen also disables the input, but these controls must not treat it as a
        // pause, or they would give the input back behind the screen.
        completeScreen->SetActive(true);
        input->inputDisabled = true;
        tap();
        EXPECT_FALSE(pauseMenu->ActiveSelf()) << "only the pause menu answers them";
        EXPECT_TRUE(input->inputDisabled);
    }
}

// The values differ from the defaults checked in the second half, so a setting that was ignored
// would show. All are in the store before Build.
TEST_F(InputControlTest, SettingsAreAppliedBeforeTheFirstFrame) {
    store.SetInt("HideOnScreenButtons", 1);
    store.SetInt("ShowFPS", 1);
    store.SetFloat("soundEffectVolume", 0.3f);
    store.SetFloat("ambiantSoundVolume", 0.7f);
    store.SetInt("AutoZoom", 0);
    store.SetFloat("onScreenButtonSize", 1.0f);
    Build();
    EXPECT_TRUE(input->hideOnScreenButtons);
    // Hiding applies to the steering and jump buttons; the pause button stays, so a finger can
    // still stop the game.
    for (const auto* button : {&input->leftButton, &input->rightButton, &input->jumpButton})
        EXPECT_FALSE((*button)->ActiveSelf());
    EXPECT_TRUE(input->pauseButton->ActiveSelf());
    EXPECT_TRUE(fps->Owner().ActiveSelf());
    EXPECT_FALSE(fps->GetText().empty());
    EXPECT_FLOAT_EQ(engine::SoundListener::Volume(), 0.3f);
    // The ambient sound keeps its own volume: without this flag the listener's 0.3 would act on
    // its 0.7 as well.
    EXPECT_TRUE(input->ambiantSound->IgnoreListenerVolume());
    EXPECT_FLOAT_EQ(input->ambiantSound->Volume(), 0.7f);
    EXPECT_FALSE(input->autoZoom);
    EXPECT_EQ(input->leftButton->GetTransform().LocalScale(), (Vec3{1.0f, 1.0f, 1.0f}));

    // With an empty store the defaults apply. The listener's volume is read without a world, so
    // 0.5 here also shows that Build sets it and does not leave the 0.3 from before.
    store.DeleteAll();
    Fresh();
    Build();
    EXPECT_FALSE(fps->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(engine::SoundListener::Volume(), 0.5f);
    EXPECT_TRUE(input->autoZoom);
}

// First 45 frames at 30 a second, which read "30", then 400 frames at 200 a second, which are
// expected to read "120" and not "200".
TEST_F(InputControlTest, TheFrameCounterShowsTheSmoothedRateOncePerSecond) {
    store.SetInt("ShowFPS", 1);
    Build();
    Run(1.5f, 1.0f / 30.0f);
    EXPECT_EQ(fps->GetText(), "30");
    Run(2.0f, 1.0f / 200.0f);
    EXPECT_EQ(fps->GetText(), "120");
}

// The canvas is found by its name, so it has to exist before Build. The robot and the controller
// are then switched off with their objects, while the HUD loses just its Canvas component.
TEST_F(InputControlTest, BehindTheLevelSelectionScreenTheLevelSleeps) {
    world().CreateObject("Level Selection Canvas");
    // A Ref and not a plain pointer, because it turns false once the object is destroyed.
    engine::Ref<engine::SceneObject> arrival = world().CreateObject("arrival");
    arrival->AddComponent<game::ZarboAppears>();
    Build();
    EXPECT_FALSE(arrival) << "the arrival effect is gone";
    EXPECT_FALSE(hud->Enabled());
    EXPECT_FALSE(robot->Owner().ActiveSelf());
    EXPECT_FALSE(controllerObject->ActiveSelf());
}

// The sight needs three things: a level scene, a texture, and no level selection in front. Only a
// level without the texture logs a message; in the other two cases the default cursor is what is
// wanted.
TEST_F(InputControlTest, TheCursorIsTheSightInLevelsAndThePointerElsewhere) {
    const struct {
        const char* scene;
        bool sightSet;
        bool behindLevelSelection;
        const char* call;
        bool logged;
    } cases[] = {
        {kScene, true, false, "cursor robot 32,32", false},
        {"StartScreen", true, false, "default cursor", false},
        {kScene, false, false, "default cursor", true},
        {kScene, true, true, "default cursor", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.sightSet ? " with" : " without") + " a sight" +
                     (c.behindLevelSelection ? ", behind level selection" : ""));
        Fresh(c.scene);
        if (c.behindLevelSelection) world().CreateObject("Level Selection Canvas");
        Options options;
        if (c.sightSet)
            options.configure = [&](game::InputControl& i) { i.shootingCursorTexture = Sprite("robot"); };
        // Starts before Build, since the message is written while the level is set up.
        engine::LogCapture log;
        Build(options);
        const auto& app = dynamic_cast<const engine::HeadlessAppServices&>(world().Services());
        // Compares the whole list of calls, so setting the cursor twice would fail as well.
        EXPECT_EQ(app.Calls(), std::vector<std::string>{c.call});
        EXPECT_EQ(log.Contains("InputControl.shootingCursorTexture is not set; the default cursor stays"),
                  c.logged);
    }
}

// The second SceneController is there before Build, so the set-up already finds two and logs it.
// The scene changes in the step after that.
TEST_F(InputControlTest, ASecondLoadedLevelSendsThePlayerBackToLevelSelection) {
    world().CreateObject("other level")->AddComponent<game::SceneController>();
    engine::LogCapture log;
    Build();
    EXPECT_TRUE(log.Contains("more than one scene loaded at the same time"));
    Step();
    EXPECT_EQ(world().ActiveSceneName(), "LevelSelection");
}

} // namespace

// Walks one run through pause, resume, completion and departure, and checks that the input flag
// and the buttons follow each change.
TEST_F(InputControlTest, TheControllerSwitchesInputAndButtonsWithTheRunsStates) {
    // Shows the buttons from the start; without it they would be inactive before the pause too,
    // and the check would prove nothing.
    store.SetInt(game::InputControl::kTouchButtonsKey, 1);
    Build();
    Settle();
    controller->PauseGame();
    EXPECT_TRUE(input->inputDisabled);
    for (auto* button : {input->leftButton.Get(), input->rightButton.Get(), input->jumpButton.Get(),
                         input->pauseButton.Get(), input->moveNotShootButton.Get()})
        EXPECT_FALSE(button->ActiveSelf()) << button->Name();
    EXPECT_TRUE(input->laserButton->ActiveSelf()) << "the laser button is left alone";
    in().SetButton("joystick button 0", true);
    Step();
    in().SetButton("joystick button 0", false);
    EXPECT_FALSE(input->inputDisabled) << "the game pad resumed a real pause";
    EXPECT_TRUE(input->leftButton->ActiveSelf());

    // Taken while the button still exists, to see afterwards that it was destroyed; the plain
    // pointer could not tell.
    engine::Ref<engine::SceneObject> left(input->leftButton.Get());
    controller->LevelComplete();
    EXPECT_TRUE(input->inputDisabled);
    EXPECT_FALSE(input->jumpButton->ActiveSelf());
    controller->SaveResultsAndReturnToLevelSelection();
    Step();
    EXPECT_FALSE(left) << "leaving destroys the left button";
}

// On a desktop the steering and jump buttons stay away until a finger touches the screen (and then stay,
// through pauses, for the session), unless "TouchButtons" asks for them; "HideOnScreenButtons" wins.
TEST_F(InputControlTest, TouchButtonsWaitForTheFirstTouchUnlessTheSettingAsks) {
    struct Case {
        const char* name;
        int touchButtons;
        int hide;
        bool shownAtStart;
        bool shownAfterATouch;
    };
    const Case cases[] = {
        {"default", 0, 0, false, true},
        {"always", 1, 0, true, true},
        {"always but hidden", 1, 1, false, false},
        {"hidden", 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Both keys are written in each case, because the store keeps the values of the case
        // before.
        store.SetInt(game::InputControl::kTouchButtonsKey, c.touchButtons);
        store.SetInt("HideOnScreenButtons", c.hide);
        Build();
        Settle();
        Shooting(true);
        EXPECT_EQ(input->leftButton->ActiveSelf(), c.shownAtStart);
        EXPECT_EQ(input->jumpButton->ActiveSelf(), c.shownAtStart);
        EXPECT_TRUE(input->pauseButton->ActiveSelf());

        // A click where the left button is drawn steers only when the button is there; else it fires.
        const int shots = ShotsFired();
        // The corners are known even while the button is not shown, so the same point can be
        // clicked in all cases.
        in().SetMousePosition(Middle(input->leftButtonCorners));
        in().SetMouseButton(0, true);
        Step();
        in().SetMouseButton(0, false);
        // Left is negative. The same click gives either steering or a shot, never both, which is
        // what this line and the next check together.
        EXPECT_EQ(robot->directionFromOnScreen < 0.0f, c.shownAtStart);
        EXPECT_EQ(ShotsFired() > shots, !c.shownAtStart);

        // The first touch brings them, wherever it lands, and they come back after a pause.
        in().TouchBegin(1, {640.0f, 360.0f});
        Step();
        in().TouchEnd(1, {640.0f, 360.0f});
        Step();
        EXPECT_EQ(input->leftButton->ActiveSelf(), c.shownAfterATouch);
        // Pause and resume fall in the same frame. The right button is checked at once and the
        // jump button a step later, so the next frame must not hide them again.
        controller->PauseGame();
        controller->ResumeGame();
        EXPECT_EQ(input->rightButton->ActiveSelf(), c.shownAfterATouch);
        Step();
        EXPECT_EQ(input->jumpButton->ActiveSelf(), c.shownAfterATouch);
    }
}
