// The start screen's camera intro and the start screen's InputControl, which only prepares for it, on
// the game's own StartScreen scene; and the preload scene that opens it.

#include "game/menus/CameraControlOnStartScreen.h"
#include "tests/game/progress/GameRun.h"

#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/input/InputControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace game {
namespace {

using engine::Vec3;
constexpr float kFrame = 1.0f / 60.0f;

// The pointers stay null until Open has succeeded. Until, Camera, Roll and Final dereference them
// unchecked, so a test asserts Open before it uses any of those.
class Intro : public test::GameRun {
public:
    CameraControlOnStartScreen* intro = nullptr;
    InputControl* input = nullptr;
    engine::SceneObject* robot = nullptr;

    // One frame runs before the lookups, so a test can check what the scene sets up at its start
    // as soon as this returns. It fails if any of the three is absent.
    bool Open() {
        if (!Load("StartScreen")) return false;
        Frames(1);
        intro = world.FindFirst<CameraControlOnStartScreen>();
        input = world.FindFirst<InputControl>();
        robot = world.Find("Zarbo");
        return intro && input && robot;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kFrame);
    }
    // Runs until `elapsed` seconds after the intro began.
    void Until(float elapsed) {
        while (world.GetTime().Now() - intro->startedAt < elapsed - kFrame * 0.5f) world.Tick(kFrame);
    }
    Vec3 Camera() const { return intro->mainCam->GetTransform().Position(); }
    // The camera's roll, -180 .. 180.
    float Roll() const {
        // Angles just below upright come as nearly 360: 359.95 becomes -0.05, so a check for a
        // roll near 0 accepts a small error to either side.
        const float z = intro->mainCam->GetTransform().Angles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    // Reads minCameraZ anew at each call, so the result changes when the window does; a test that
    // needs the earlier value has to keep a copy.
    Vec3 Final() const {
        return {CameraControlOnStartScreen::finalX, CameraControlOnStartScreen::finalY, input->minCameraZ};
    }
};

TEST(CameraControlOnStartScreen, HeldSidewaysThenTurnedUprightFollowingTheRobotThenGlidedToTheWholeScene) {
    Intro s;
    ASSERT_TRUE(s.Open());
    EXPECT_EQ(s.intro->ultimateCameraTarget, s.Final());
    EXPECT_LT(s.input->minCameraZ, -50.0f) << "measured for the whole scene before the intro read it";
    // Times count from the start of the intro, not from the previous call. Until stops at the
    // first frame less than half a frame short of the time, so rounding in the clock does not add
    // a frame: 2.9 s is about 174 frames.
    s.Until(2.9f);
    EXPECT_EQ(s.Camera(), (Vec3{-470.0f, 60.0f, -15.0f}));
    EXPECT_NEAR(s.Roll(), 90.0f, 1e-3f);
    s.Until(4.0f);
    EXPECT_GT(s.Roll(), 1.0f) << "turning over two seconds";
    EXPECT_LT(s.Roll(), 89.0f);
    s.Until(6.0f);
    EXPECT_NEAR(s.Roll(), 0.0f, 0.05f);
    const Vec3 robot = s.robot->GetTransform().Position();
    EXPECT_LT(std::hypot(s.Camera().x - robot.x, s.Camera().y - robot.y), 4.0f) << "following the robot";
    // The distance check alone could also hold for a camera and a robot that both stand still;
    // this shows that the robot has left the start of the ramp.
    EXPECT_GT(robot.x, -465.0f) << "the robot rolls down the ramp";
    EXPECT_FLOAT_EQ(s.Camera().z, -15.0f);
    // The two samples 0.1 s apart pin the start of the sound to about six frames. The count is
    // read again at 23 s to show that it is not started twice.
    s.Until(19.7f);
    EXPECT_EQ(s.Started("start-screen-intro"), 0);
    s.Until(19.8f);
    EXPECT_EQ(s.Started("start-screen-intro"), 1);
    s.Until(23.0f);
    EXPECT_LT(std::hypot(s.Camera().x - s.Final().x, s.Camera().y - s.Final().y), 0.05f);
    EXPECT_NEAR(s.Camera().z, s.Final().z, 0.05f);
    EXPECT_EQ(s.Started("start-screen-intro"), 1);

    // A taller window needs the camera farther out to show the whole scene.
    const float wide = s.Final().z;
    // The glide has already arrived by now, so the camera can only reach the new distance if it
    // still follows minCameraZ afterwards. Farther out means a more negative z.
    engine::InputOf(s.world).SetScreenSize(720, 720);
    s.input->ReflectNewScreenSituation();
    s.Until(25.0f);
    EXPECT_LT(s.Final().z, wide - 10.0f);
    EXPECT_NEAR(s.Camera().z, s.Final().z, 0.05f);
}

TEST(CameraControlOnStartScreen, ARobotBelowHeight45EndsTheIntroEarlyAndTheCameraIsNotLeftRolled) {
    Intro s;
    ASSERT_TRUE(s.Open());
    s.Until(1.0f);
    // Height 35 is under the limit of 45, and at 1 s the camera is still held sideways. The sample
    // at 2.9 s is the moment at which the undisturbed intro still has a roll of 90 degrees.
    s.robot->GetTransform().SetPosition({-300.0f, 35.0f, 0.0f});
    s.Until(2.9f);
    EXPECT_LT(std::hypot(s.Camera().x - s.Final().x, s.Camera().y - s.Final().y), 1.0f)
        << "gliding before the turn would have begun";
    EXPECT_NEAR(s.Roll(), 0.0f, 0.5f);
    s.Until(6.0f);
    EXPECT_NEAR(s.Roll(), 0.0f, 0.01f);
    EXPECT_EQ(s.Started("start-screen-intro"), 0);
}

TEST(CameraControlOnStartScreen, TheStartScreensInputControlPreparesButNeverMovesTheCameraOrSteers) {
    Intro s;
    // Stored before Open, because the scene takes its settings as it starts. The two volumes
    // differ so that a mix-up of the listener's and the ambient source's would show.
    s.store.SetInt("ShowFPS", 1);
    s.store.SetFloat("soundEffectVolume", 0.25f);
    s.store.SetFloat("ambiantSoundVolume", 0.75f);
    s.store.SetFloat("onScreenButtonSize", 0.5f);
    ASSERT_TRUE(s.Open());
    EXPECT_LT(s.input->minCameraZ, s.input->proposedCameraZ);
    EXPECT_LT(s.input->proposedCameraZ, s.input->maxCameraZ);
    EXPECT_FLOAT_EQ(s.input->leftButton->GetTransform().LocalScale().x, 0.5f);
    // Strictly greater, so corners left all equal would fail.
    EXPECT_GT(s.input->leftButtonCorners[2].x, s.input->leftButtonCorners[0].x)
        << "button rectangles measured";
    EXPECT_TRUE(s.input->fpsUi->Owner().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(engine::SoundListener::Volume(), 0.25f);
    EXPECT_FLOAT_EQ(s.input->ambiantSound->Volume(), 0.75f);
    EXPECT_EQ(s.Camera(), (Vec3{-470.0f, 60.0f, -15.0f})) << "the intro's place, not the scene's centre";

    // Sticks, triggers, keys and touches change nothing.
    engine::Input& in = engine::InputOf(s.world);
    in.SetAxis("LeftTrigger", 1.0f);
    in.SetAxis("RightStickHorizontal", 1.0f);
    in.SetKey("escape", true);
    in.SetKey("space", true);
    in.TouchBegin(1, {640.0f, 360.0f});
    // Taken after the inputs are set but before a frame has read them. At 2.5 s the intro still
    // holds the camera in place, so any movement would come from the input.
    const float zoom = s.input->zCamPos;
    s.Until(2.5f);
    EXPECT_EQ(s.input->zCamPos, zoom);
    EXPECT_FALSE(s.input->reachedInitialCamZoom);
    EXPECT_FALSE(s.input->keyboardInputDetected);
    EXPECT_EQ(s.Camera(), (Vec3{-470.0f, 60.0f, -15.0f}));
    EXPECT_EQ(s.world.GetTime().timeScale, 1.0f);
}

TEST(Preload, OpensTheStartScreenAtOnceAndStaysWhenThereIsNone) {
    {
        test::GameRun run;
        ASSERT_TRUE(run.Load("Preload"));
        run.world.Tick(kFrame);
        run.world.Tick(kFrame);
        EXPECT_EQ(run.world.ActiveSceneName(), "StartScreen");
    }
    test::GameRun run;
    // Hides only StartScreen; other names are still looked up on disk, so Preload itself loads. It
    // has to be set before the first frame, which may already ask for the start screen.
    run.world.SetSceneFinder([&run](const std::string& name) {
        return name != "StartScreen" && std::filesystem::is_regular_file(run.loader.FileOf(name));
    });
    ASSERT_TRUE(run.Load("Preload"));
    run.world.Tick(kFrame);
    run.world.Tick(kFrame);
    EXPECT_EQ(run.world.ActiveSceneName(), "Preload");
    EXPECT_TRUE(run.log.Contains("Preload: no scene file for StartScreen; staying on the preload scene"));
}

} // namespace
} // namespace game
