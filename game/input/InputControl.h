#pragma once
// The player's hands and eyes in a level. The input side turns touches and on-screen buttons, the
// keyboard, the mouse and a game pad into steering and jumps of the robot, shots, the pause, the choice
// between explore and shooting mode, and camera pans and zooms. The camera side measures once how far
// out the camera may go (the whole level in view), how far in (the robot filling a quarter of the
// screen) and where it starts, scales the backgrounds to cover every view, and each physics step moves
// the camera: closing in on the robot at the start, then following it within a range that widens as the
// camera comes closer, or holding where the player panned it for 1.5 s.
// Presence zones (AutoZoom) and adjustment zones (CameraAdjustmentZones) on the same object plug into
// that step. Without a SceneController beside it (the start screen) it only prepares: zoom limits,
// button scaling and rectangles, the frame-rate text, volumes and cursor; the camera is the intro's.

#include "engine/core/AxisBox.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"

#include <array>
#include <map>
#include <vector>

namespace engine {
class SoundSource;
class Camera;
class Canvas;
class Text;
} // namespace engine

namespace game {

class AutoZoom;
class CameraAdjustmentZones;
class PlayerControl;
class SceneController;
class TestCamera;

class InputControl final : public engine::Component {
public:
    using Corners = std::array<engine::Vec3, 4>; // bottom-left, top-left, top-right, bottom-right

    static constexpr float maxProportionOfScreenForPlayer = 0.25f;
    // Settings key: 1 shows the steering and jump buttons in levels from the start; 0 (the default)
    // only once a touch has been seen, so that a desktop without a touch screen keeps its corners free.
    // "HideOnScreenButtons" 1 hides them either way.
    static constexpr const char* kTouchButtonsKey = "TouchButtons";

    void OnCreate() override;
    void BeforeFirstFrame() override;
    void FrameStep() override;
    void PhysicsStep() override;
    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& ops) override;

    void ReflectNewScreenSituation();
    // True while the steering and jump buttons are away: hidden by the setting, or in a level before
    // the first touch (unless "TouchButtons" asks for them). Touches where they would be reach the world.
    bool SteeringButtonsHidden() const;
    void ScaleOnScreenButtons();
    void CalculateScreenPositionsOfButtons();
    float FindProposedZoom(float minCamZ, float targetZoom);

    float MinimumCameraXPosition(float cameraZPosition) const;
    float MaximumCameraXPosition(float cameraZPosition) const;
    float MinimumCameraYPosition(float cameraZPosition) const;
    float MaximumCameraYPosition(float cameraZPosition) const;

    // Input side.
    engine::Ref<engine::SoundSource> touchscreenInExploreMode;
    engine::Ref<engine::SoundSource> touchscreenInShootingMode;
    float previousLeftStickVertical = 0.0f;
    engine::Ref<engine::SoundSource> ambiantSound;
    engine::Ref<engine::Canvas> hudCanvas;
    float previousHorizontalInputAxis = 0.0f;
    engine::Ref<engine::Text> fpsUi;
    engine::AssetRef<engine::Sprite> shootingCursorTexture;
    engine::Ref<engine::SceneObject> leftButton;
    engine::Ref<engine::SceneObject> rightButton;
    engine::Ref<engine::SceneObject> jumpButton;
    engine::Ref<engine::SceneObject> pauseButton;
    engine::Ref<engine::SceneObject> moveNotShootButton;
    engine::Ref<engine::SceneObject> laserButton;
    Corners leftButtonCorners{};
    Corners rightButtonCorners{};
    Corners jumpButtonCorners{};
    Corners pauseButtonCorners{};
    Corners moveNotShootButtonCorners{};
    Corners laserButtonCorners{};
    float perspectiveZoomSpeed = 0.1f;
    float orthoZoomSpeed = 0.5f;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<PlayerControl> playControl;
    engine::Ref<engine::Camera> mainCam;
    std::vector<engine::Touch> touchesNotOnButtons;
    bool inputDisabled = false;
    bool keyboardInputDetected = false;
    bool hideOnScreenButtons = false;
    bool touchButtonsAlways = false; // from the setting "TouchButtons"
    bool haveShotThisUpdate = false;
    bool panningUsingJoypad = false;
    bool autoZoom = true;

    // Camera side.
    bool reachedInitialCamZoom = false;
    engine::Ref<AutoZoom> autoZoomController;
    engine::AxisBox sceneBounds;
    engine::Vec2 sceneCentre;
    float maxCameraZ = -10.0f;
    float proposedCameraZ = -10.0f;
    float minCameraZ = -10.0f;
    engine::AssetRef<engine::Template> cameraTemplate;
    std::vector<engine::Ref<engine::SceneObject>> backgrounds;
    engine::Vec2 manualCamOverride;
    float zCamPos = -10.0f;
    float lastPanningTime = 0.0f;
    float smoothTime = 0.2f;
    engine::Vec3 _velocity;
    engine::Ref<CameraAdjustmentZones> cameraAdjust;
    engine::Ref<engine::SceneObject> objectCameraAimingFor;

private:
    struct Sticks {
        float rh, rv, lh, lt, rt;
    };

    // Frame step.
    void JumpFromKeysOrStick();
    void PauseOrResumeFromKeys();

    // Physics step, input side.
    void ShowOrHideSteeringButtons();
    void ShowSteeringButtons(bool shown);
    void ServeConfirmButton();
    Sticks ReadSticks() const;
    void BeginInputStep();
    void Steer(float lh);
    void UseRightStick(const Sticks& sticks);
    void UseTouches();
    void PanWithFinger(const engine::Touch& touch);
    void PinchZoom(const engine::Touch& first, const engine::Touch& second);
    void FireAtMouse();
    void ZoomWithTriggers(const Sticks& sticks);
    bool ProcessTouch(engine::Vec2 touch);
    bool PressSteeringArea(engine::Vec2 touch);
    bool PressJump(engine::Vec2 touch);
    void ChooseMode(bool explore);
    static bool IsBetween(engine::Vec2 testPoint, engine::Vec2 bottomLeft, engine::Vec2 topRight);
    static bool Inside(engine::Vec2 point, const Corners& button);
    engine::Vec2 PreviousPosition(const engine::Touch& touch) const;
    void RememberTouchPositions();

    // Physics step, camera side.
    void MoveCamera();
    void ZoomForPresenceZone();
    void CloseInOnRobot();
    void FollowAimObject();
    void HoldWherePanned();
    void SmoothCameraToward(engine::Vec3 aim);
    engine::Vec3 ClampedAim(engine::Vec3 position) const;
    engine::Vec2 ClampToRange(engine::Vec2 point) const;
    float RangeFraction(float cameraZPosition) const;

    // Measuring.
    float ButtonCanvasScale() const;
    void FindSceneBounds();
    float FindMinimumZoom();
    float FindMaximumZoom(float proposedCamZ);
    static float RobotShareOfScreen(const TestCamera& camera, const engine::AxisBox& box);
    void ScaleBackgroundGraphic(engine::SceneObject& background);

    // Lifecycle.
    void OpenOnTheWholeLevel();
    void InitialiseZones();
    void ApplyButtonAndFpsSettings();
    void ApplyVolumes();
    void SleepBehindLevelSelection();
    void RunAsTheLevel();
    void SetLevelCursor();
    engine::Sequence UpdateFPS();

    // Helpers.
    engine::Vec3 RobotPosition() const;
    engine::Vec3 WorldPointUnder(engine::Vec2 pixel) const;
    void FireAtPixel(engine::Vec2 pixel);
    void Fire(engine::Vec3 aimingPoint);
    bool ShootingMode() const;
    bool Paused() const;
    float Now() const;
    engine::Input& In() const;

    engine::Ref<SceneController> sceneControl_;
    bool steeringButtonsWereHidden_ = false;
    // Where each finger was at the last physics step, so that gestures follow it at any frame rate.
    std::map<int, engine::Vec2> touchPositionsAtLastStep_;
};

} // namespace game
