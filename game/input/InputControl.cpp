#include "game/input/InputControl.h"

#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/AppServices.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/input/AutoZoom.h"
#include "game/input/CameraAdjustmentZones.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ZarboAppears.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

ZARBO_COMPONENT(InputControl);

namespace {
using engine::MathUtil;
using engine::Vec2;
using engine::Vec3;

constexpr const char* kTag = "QK";
constexpr float kReferenceWidth = 800.0001f;
constexpr float kButtonGap = 32.0f;
constexpr float kStickJump = -0.5f;
constexpr float kStickReturning = 0.05f;
constexpr float kSteerDeadZone = 0.1f;
constexpr float kAimDeadZone = 0.75f;
constexpr float kPanDeadZone = 0.1f;
constexpr float kTriggerDeadZone = 0.1f;
constexpr float kTriggerZoomFactor = 5.0f;
constexpr float kMinOrthographicSize = 0.1f;
constexpr float kMaxFps = 120.0f;
constexpr float kDefaultVolume = 0.5f;
constexpr float kDefaultButtonSize = 1.3f;
constexpr float kDefaultRobotShare = 0.1f;
constexpr const char* kConfirmButton = "joystick button 0";
constexpr const char* kBackButton = "joystick button 1";
constexpr const char* kStartButton = "joystick button 11";
constexpr const char* kLevelSelectionCanvas = "Level Selection Canvas";
constexpr const char* kLevelSelection = "LevelSelection";
constexpr const char* kStartScreen = "StartScreen";
// The pointing pixel of the shooting cursor: the centre of its 64-pixel image.
constexpr engine::Vec2 kShootingCursorHotSpot{32.0f, 32.0f};

bool Shown(const engine::Ref<engine::SceneObject>& object) {
    return object && object->ActiveInHierarchy();
}

void Hide(const engine::Ref<engine::SceneObject>& object) {
    if (object) object->SetActive(false);
}

void Play(const engine::Ref<engine::SoundSource>& sound) {
    if (sound) sound->Play();
}

void StopIfPlaying(const engine::Ref<engine::SoundSource>& sound) {
    if (sound && sound->IsPlaying()) sound->Stop();
}

void Tint(const engine::Ref<engine::SceneObject>& button, engine::Color color) {
    if (!button) return;
    if (auto* image = button->Find<engine::Image>()) image->SetColor(color);
}

// The button's rectangle in screen pixels: its local corners scaled, around its pivot on screen.
InputControl::Corners PixelCorners(const engine::Ref<engine::SceneObject>& button, float scale) {
    InputControl::Corners out{};
    if (!button) return out;
    const engine::UiRect& rect = engine::UiRect::Require(*button);
    const Vec3 position = rect.Position();
    const auto corners = rect.LocalCorners();
    for (size_t i = 0; i < out.size(); ++i) out[i] = corners[i] * scale + position;
    return out;
}

float LocalScaleX(const engine::Ref<engine::SceneObject>& button) {
    return button ? button->GetTransform().LocalScale().x : 1.0f;
}
} // namespace

void InputControl::Fields(engine::FieldVisitor& v) {
    v.Field("touchscreenInExploreMode", touchscreenInExploreMode);
    v.Field("touchscreenInShootingMode", touchscreenInShootingMode);
    v.Field("previousLeftStickVertical", previousLeftStickVertical);
    v.Field("ambiantSound", ambiantSound);
    v.Field("hudCanvas", hudCanvas);
    v.Field("previousHorizontalInputAxis", previousHorizontalInputAxis);
    v.Field("fpsUi", fpsUi);
    v.Field("shootingCursorTexture", shootingCursorTexture);
    v.Field("leftButton", leftButton);
    v.Field("rightButton", rightButton);
    v.Field("jumpButton", jumpButton);
    v.Field("pauseButton", pauseButton);
    v.Field("moveNotShootButton", moveNotShootButton);
    v.Field("laserButton", laserButton);
    v.Field("leftButtonCorners", leftButtonCorners);
    v.Field("rightButtonCorners", rightButtonCorners);
    v.Field("jumpButtonCorners", jumpButtonCorners);
    v.Field("pauseButtonCorners", pauseButtonCorners);
    v.Field("moveNotShootButtonCorners", moveNotShootButtonCorners);
    v.Field("laserButtonCorners", laserButtonCorners);
    v.Field("perspectiveZoomSpeed", perspectiveZoomSpeed);
    v.Field("orthoZoomSpeed", orthoZoomSpeed);
    v.Field("player", player);
    v.Field("playControl", playControl);
    v.Field("mainCam", mainCam);
    v.Field("inputDisabled", inputDisabled);
    v.Field("keyboardInputDetected", keyboardInputDetected);
    v.Field("hideOnScreenButtons", hideOnScreenButtons);
    v.Field("touchButtonsAlways", touchButtonsAlways);
    v.Field("haveShotThisUpdate", haveShotThisUpdate);
    v.Field("panningUsingJoypad", panningUsingJoypad);
    v.Field("autoZoom", autoZoom);
    v.Field("reachedInitialCamZoom", reachedInitialCamZoom);
    v.Field("autoZoomController", autoZoomController);
    if (v.BeginRecord("sceneBounds")) {
        v.Field("center", sceneBounds.center);
        v.Field("extents", sceneBounds.extents);
        v.EndRecord();
    }
    v.Field("sceneCentre", sceneCentre);
    v.Field("maxCameraZ", maxCameraZ);
    v.Field("proposedCameraZ", proposedCameraZ);
    v.Field("minCameraZ", minCameraZ);
    v.Field("cameraTemplate", cameraTemplate);
    v.Field("backgrounds", backgrounds);
    v.Field("manualCamOverride", manualCamOverride);
    v.Field("zCamPos", zCamPos);
    v.Field("lastPanningTime", lastPanningTime);
    v.Field("smoothTime", smoothTime);
    v.Field("_velocity", _velocity);
    v.Field("cameraAdjust", cameraAdjust);
    v.Field("objectCameraAimingFor", objectCameraAimingFor);
}

void InputControl::Operations(engine::OperationVisitor& ops) {
    ops.Op("ReflectNewScreenSituation", [this] { ReflectNewScreenSituation(); });
    ops.Op("ScaleOnScreenButtons", [this] { ScaleOnScreenButtons(); });
    ops.Op("CalculateScreenPositionsOfButtons", [this] { CalculateScreenPositionsOfButtons(); });
}

// --- Lifecycle ---

void InputControl::OnCreate() {
    objectCameraAimingFor = player;
    lastPanningTime = Now() - 10.0f;
    if (player)
        playControl = player->Find<PlayerControl>();
    else
        engine::Log::Write(kTag,
                           Owner().Path() + ": InputControl.player is not set; nothing to steer or frame");
    sceneControl_ = Find<SceneController>();
    FindSceneBounds();
}

void InputControl::BeforeFirstFrame() {
    ReflectNewScreenSituation();
    // The start screen's InputControl only prepares: its camera belongs to the intro.
    if (sceneControl_) OpenOnTheWholeLevel();
    InitialiseZones();
    ApplyButtonAndFpsSettings();
    ApplyVolumes();
    if (GetWorld().Find(kLevelSelectionCanvas))
        SleepBehindLevelSelection();
    else
        RunAsTheLevel();
    autoZoom = GetWorld().Settings().GetInt("AutoZoom", 1) == 1;
}

// Each level opens with the whole level in view and then closes in on the robot.
void InputControl::OpenOnTheWholeLevel() {
    if (!mainCam) {
        engine::Log::Write(kTag, Owner().Path() + ": InputControl.mainCam is not set; the camera stays put");
        return;
    }
    mainCam->GetTransform().SetPosition({sceneCentre.x, sceneCentre.y, minCameraZ});
}

void InputControl::InitialiseZones() {
    auto* zoom = Find<AutoZoom>();
    if (zoom) zoom->Initialise();
    if (!autoZoomController) autoZoomController = zoom;
    cameraAdjust = Find<CameraAdjustmentZones>();
    if (cameraAdjust) cameraAdjust->Initialise();
}

void InputControl::ApplyButtonAndFpsSettings() {
    const engine::SettingsStore& settings = GetWorld().Settings();
    if (settings.GetInt("HideOnScreenButtons", 0) == 1) hideOnScreenButtons = true;
    touchButtonsAlways = settings.GetInt(kTouchButtonsKey, 0) == 1;
    ShowOrHideSteeringButtons();
    if (fpsUi) fpsUi->Owner().SetActive(settings.GetInt("ShowFPS", 0) == 1);
}

// The ambient sound keeps its own volume, so muting the effects on pause leaves it playing.
void InputControl::ApplyVolumes() {
    const engine::SettingsStore& settings = GetWorld().Settings();
    engine::SoundListener::SetVolume(settings.GetFloat("soundEffectVolume", kDefaultVolume));
    if (!ambiantSound) return;
    ambiantSound->SetIgnoreListenerVolume(true);
    ambiantSound->SetVolume(settings.GetFloat("ambiantSoundVolume", kDefaultVolume));
}

// Loaded as the live backdrop of the level-selection screen: show the level, play nothing of it.
void InputControl::SleepBehindLevelSelection() {
    if (auto* arrival = GetWorld().FindFirst<ZarboAppears>()) GetWorld().Destroy(&arrival->Owner());
    if (hudCanvas) hudCanvas->SetEnabled(false);
    Hide(player);
    Owner().SetActive(false);
    GetWorld().Services().SetDefaultCursor();
}

void InputControl::RunAsTheLevel() {
    SetLevelCursor();
    StartSequence(UpdateFPS());
    if (GetWorld().FindAll<SceneController>().size() <= 1) return;
    engine::Log::Write(kTag, "Oh dear - seem to have more than one scene loaded at the same time. Better "
                             "return to level selection.");
    GetWorld().RequestLoadScene(kLevelSelection);
}

// Aiming in a level is with the mouse, so the cursor becomes the sight; the start screen keeps a pointer.
void InputControl::SetLevelCursor() {
    engine::AppServices& services = GetWorld().Services();
    if (Owner().GetScene().Name() == kStartScreen) {
        services.SetDefaultCursor();
    } else if (!shootingCursorTexture) {
        engine::Log::Write(kTag,
                           Owner().Path() +
                               ": InputControl.shootingCursorTexture is not set; the default cursor stays");
        services.SetDefaultCursor();
    } else {
        services.SetCursor(shootingCursorTexture.name, kShootingCursorHotSpot);
    }
}

engine::Sequence InputControl::UpdateFPS() {
    for (;;) {
        const float frame = GetTime().smoothDeltaTime;
        const float fps = MathUtil::Clamp(frame > 0.0f ? 1.0f / frame : kMaxFps, 1.0f, kMaxFps);
        if (fpsUi) fpsUi->SetText(std::to_string(std::lround(fps)));
        co_await engine::WaitSeconds{1.0f};
    }
}

// --- Screen layout ---

void InputControl::ReflectNewScreenSituation() {
    if (cameraTemplate) {
        minCameraZ = FindMinimumZoom();
        proposedCameraZ = FindProposedZoom(
            minCameraZ, GetWorld().Settings().GetFloat("userChosenDefaultZoom", kDefaultRobotShare));
        maxCameraZ = FindMaximumZoom(proposedCameraZ);
        for (const auto& background : backgrounds)
            if (background) ScaleBackgroundGraphic(*background);
        zCamPos = proposedCameraZ;
    } else {
        engine::Log::Write(kTag,
                           Owner().Path() +
                               ": InputControl.cameraTemplate is not set; the zoom limits are not measured");
    }
    ScaleOnScreenButtons();
    CalculateScreenPositionsOfButtons();
    // The zones' zooms and screen regions depend on the screen as much as the limits do.
    if (autoZoomController) autoZoomController->ReflectNewScreenSituation();
    if (cameraAdjust) cameraAdjust->ReflectNewScreenSituation();
}

void InputControl::ScaleOnScreenButtons() {
    const float s = GetWorld().Settings().GetFloat("onScreenButtonSize", kDefaultButtonSize);
    for (const auto* button : {&leftButton, &rightButton, &jumpButton})
        if (*button) (*button)->GetTransform().SetLocalScale({s, s, s});
    if (!leftButton || !rightButton) return;
    const float f = ButtonCanvasScale();
    const engine::UiRect& left = engine::UiRect::Require(*leftButton);
    engine::UiRect& right = engine::UiRect::Require(*rightButton);
    const Vec3 from = left.Position();
    right.SetPosition({from.x + f * s * left.RectWidth() + f * kButtonGap, from.y, right.Position().z});
}

// Pixels per reference unit: the screen's width over the reference 800, or less on a screen so wide that
// the HUD's canvas lets its height rule; the buttons' touch areas must be where the canvas draws them.
float InputControl::ButtonCanvasScale() const {
    if (hudCanvas) return hudCanvas->ScaleFactor();
    return static_cast<float>(In().ScreenWidth()) / kReferenceWidth;
}

void InputControl::CalculateScreenPositionsOfButtons() {
    const float f = ButtonCanvasScale();
    leftButtonCorners = PixelCorners(leftButton, f * LocalScaleX(leftButton));
    rightButtonCorners = PixelCorners(rightButton, f * LocalScaleX(rightButton));
    jumpButtonCorners = PixelCorners(jumpButton, f * LocalScaleX(jumpButton));
    pauseButtonCorners = PixelCorners(pauseButton, f);
    moveNotShootButtonCorners = PixelCorners(moveNotShootButton, f);
    laserButtonCorners = PixelCorners(laserButton, f);
}

// --- Frame step ---

void InputControl::FrameStep() {
    if (!sceneControl_) return;
    // A pause stops the physics steps, so the paused screens' confirm button is served here meanwhile.
    if (inputDisabled && Paused()) ServeConfirmButton();
    JumpFromKeysOrStick();
    PauseOrResumeFromKeys();
}

// While input is disabled a jump asked for would wait in the robot and be served on resume.
void InputControl::JumpFromKeysOrStick() {
    const engine::Input& in = In();
    const float stick = in.Axis("LeftStickVertical");
    const bool keys = in.KeyHeldOrTapped("up") || in.KeyHeldOrTapped("w") || in.KeyHeldOrTapped("space");
    const bool pushed = stick < kStickJump && stick < previousLeftStickVertical + kStickReturning;
    previousLeftStickVertical = stick;
    if (inputDisabled || !(keys || pushed)) return;
    keyboardInputDetected = true;
    if (playControl) playControl->TriggerJump();
}

// Escape and the pad's Start pause; in the pause menu Escape, Start and B resume.
void InputControl::PauseOrResumeFromKeys() {
    if (!sceneControl_) return;
    const engine::Input& in = In();
    const bool escape = in.KeyWentDown("escape") || in.ButtonWentDown(kStartButton);
    if (!inputDisabled) {
        if (escape) sceneControl_->PauseGame();
    } else if (Shown(sceneControl_->pauseMenu) && (escape || in.ButtonWentDown(kBackButton))) {
        sceneControl_->ResumeGame();
    }
}

// --- Physics step ---

void InputControl::PhysicsStep() {
    if (!sceneControl_) return;
    ShowOrHideSteeringButtons();
    if (inputDisabled) {
        // Served here while time runs, and by the frame step while paused: once either way.
        if (!Paused()) ServeConfirmButton();
        touchPositionsAtLastStep_.clear();
        return;
    }
    const Sticks sticks = ReadSticks();
    BeginInputStep();
    Steer(sticks.lh);
    UseRightStick(sticks);
    if (In().TouchCount() > 0)
        UseTouches();
    else if (In().MouseHeldOrTapped(0))
        FireAtMouse();
    RememberTouchPositions();
    ZoomWithTriggers(sticks);
    MoveCamera();
}

bool InputControl::SteeringButtonsHidden() const {
    // The start screen's preview of the button size shows them whatever was touched.
    const bool waitForTouch = sceneControl_ && !touchButtonsAlways && !In().TouchSeen();
    return hideOnScreenButtons || waitForTouch;
}

// Hidden again every step while they are away; shown once, when the first touch brings them, unless
// a screen has them hidden.
void InputControl::ShowOrHideSteeringButtons() {
    const bool hidden = SteeringButtonsHidden();
    if (hidden)
        ShowSteeringButtons(false);
    else if (steeringButtonsWereHidden_ && !inputDisabled)
        ShowSteeringButtons(true);
    steeringButtonsWereHidden_ = hidden;
}

void InputControl::ShowSteeringButtons(bool shown) {
    for (const auto* button : {&leftButton, &rightButton, &jumpButton})
        if (*button) (*button)->SetActive(shown);
}

// Each screen leaves only while the button is held, or on a tap shorter than a frame.
void InputControl::ServeConfirmButton() {
    if (!sceneControl_ || !In().ButtonHeldOrTapped(kConfirmButton)) return;
    if (Shown(sceneControl_->pauseMenu))
        sceneControl_->ResumeGame();
    else if (Shown(sceneControl_->levelFailedScreen))
        sceneControl_->QuitLevel();
    else if (Shown(sceneControl_->levelCompleteScreen))
        sceneControl_->SaveResultsAndReturnToLevelSelection();
}

InputControl::Sticks InputControl::ReadSticks() const {
    const engine::Input& in = In();
    return {in.Axis("RightStickHorizontal"), in.Axis("RightStickVertical"), in.Axis("LeftStickHorizontal"),
            in.Axis("LeftTrigger"), in.Axis("RightTrigger")};
}

void InputControl::BeginInputStep() {
    touchesNotOnButtons.clear();
    haveShotThisUpdate = false;
    panningUsingJoypad = false;
    if (playControl) playControl->speedLimiter = 1.0f;
}

// A keyboard axis falling back toward 0 after its key is released steers no more.
void InputControl::Steer(float lh) {
    const float h = In().Axis("Horizontal");
    bool left = false;
    bool right = false;
    if (h < 0.0f && h <= previousHorizontalInputAxis) {
        left = true;
    } else if (h > 0.0f && h >= previousHorizontalInputAxis) {
        right = true;
    } else if (std::fabs(lh) > kSteerDeadZone) {
        if (playControl) playControl->speedLimiter = std::fabs(lh);
        right = lh > 0.0f;
        left = !right;
    }
    keyboardInputDetected = left || right;
    if (playControl && left) playControl->pressingLeft();
    if (playControl && right) playControl->pressingRight();
    previousHorizontalInputAxis = h;
}

void InputControl::UseRightStick(const Sticks& sticks) {
    if (ShootingMode()) {
        if (std::fabs(sticks.rh) > kAimDeadZone || std::fabs(sticks.rv) > kAimDeadZone) {
            const Vec3 robot = RobotPosition();
            Fire({robot.x + sticks.rh, robot.y - sticks.rv, 0.0f});
            haveShotThisUpdate = true;
        }
    } else if (std::fabs(sticks.rh) > kPanDeadZone || std::fabs(sticks.rv) > kPanDeadZone) {
        panningUsingJoypad = true;
        lastPanningTime = Now();
        manualCamOverride = ClampToRange(manualCamOverride + Vec2{sticks.rh, -sticks.rv});
    }
}

void InputControl::UseTouches() {
    for (const engine::Touch& touch : In().Touches())
        if (!ProcessTouch(touch.position)) touchesNotOnButtons.push_back(touch);
    const size_t n = touchesNotOnButtons.size();
    const bool shooting = ShootingMode();
    if (n == 1 && shooting && !haveShotThisUpdate)
        FireAtPixel(touchesNotOnButtons[0].position);
    else if (!shooting && n == 1 && !panningUsingJoypad)
        PanWithFinger(touchesNotOnButtons[0]);
    else if (n == 2)
        PinchZoom(touchesNotOnButtons[0], touchesNotOnButtons[1]);
}

// The world follows the finger.
void InputControl::PanWithFinger(const engine::Touch& touch) {
    if (!mainCam) return;
    lastPanningTime = Now();
    const Vec3 now = WorldPointUnder(touch.position);
    const Vec3 before = WorldPointUnder(PreviousPosition(touch));
    manualCamOverride = ClampToRange(manualCamOverride + (before - now).xy());
}

void InputControl::PinchZoom(const engine::Touch& first, const engine::Touch& second) {
    const float apartNow = Vec2::Distance(first.position, second.position);
    const float apartBefore = Vec2::Distance(PreviousPosition(first), PreviousPosition(second));
    const float closing = apartBefore - apartNow;
    if (mainCam && mainCam->Orthographic()) {
        mainCam->SetOrthographicSize(
            std::max(mainCam->OrthographicSize() + closing * orthoZoomSpeed, kMinOrthographicSize));
    } else {
        zCamPos = MathUtil::Clamp(zCamPos - closing * perspectiveZoomSpeed, minCameraZ, maxCameraZ);
    }
}

// The mouse fires in either mode.
void InputControl::FireAtMouse() {
    const Vec2 mouse = In().MousePosition();
    if (ProcessTouch(mouse)) return;
    engine::Log::Write(kTag,
                       "Got a mouse press not on buttons, but no touch on touchscreen, so fire at mouse "
                       "position");
    FireAtPixel(mouse);
}

void InputControl::ZoomWithTriggers(const Sticks& sticks) {
    float change = 0.0f;
    if (std::fabs(sticks.lt) > kTriggerDeadZone)
        change = sticks.lt;
    else if (std::fabs(sticks.rt) > kTriggerDeadZone)
        change = -sticks.rt;
    if (change == 0.0f) return;
    zCamPos =
        MathUtil::Clamp(zCamPos + change * kTriggerZoomFactor * perspectiveZoomSpeed, minCameraZ, maxCameraZ);
}

// True when the point was used by the on-screen buttons; false makes it a touch on the world.
bool InputControl::ProcessTouch(Vec2 touch) {
    if (PressSteeringArea(touch)) return true;
    if (PressJump(touch)) return true;
    if (Inside(touch, pauseButtonCorners)) {
        if (sceneControl_) sceneControl_->PauseGame();
        return true;
    }
    if (Inside(touch, moveNotShootButtonCorners)) {
        ChooseMode(true);
        return true;
    }
    if (Inside(touch, laserButtonCorners)) {
        ChooseMode(false);
        return true;
    }
    return false;
}

// The whole area from the screen's corner to the right button belongs to the buttons, gaps included.
bool InputControl::PressSteeringArea(Vec2 touch) {
    if (SteeringButtonsHidden() || !IsBetween(touch, {0.0f, 0.0f}, rightButtonCorners[2].xy())) return false;
    if (keyboardInputDetected || !playControl) return true;
    if (Inside(touch, leftButtonCorners))
        playControl->pressingLeft();
    else if (Inside(touch, rightButtonCorners))
        playControl->pressingRight();
    return true;
}

// While the keyboard or the pad steers, the jump button is not there: a touch on it is a touch on the world.
bool InputControl::PressJump(Vec2 touch) {
    if (SteeringButtonsHidden() || keyboardInputDetected || !Inside(touch, jumpButtonCorners)) return false;
    if (playControl) playControl->TriggerJump();
    return true;
}

// The chosen mode's button is tinted red. The mode may be chosen without ammunition: the level
// controller drops back to explore mode in its next frame step.
void InputControl::ChooseMode(bool explore) {
    Tint(moveNotShootButton, explore ? engine::Color::Red() : engine::Color::White());
    Tint(laserButton, explore ? engine::Color::White() : engine::Color::Red());
    StopIfPlaying(explore ? touchscreenInShootingMode : touchscreenInExploreMode);
    if (!sceneControl_ || sceneControl_->movingNotShooting == explore) return;
    Play(explore ? touchscreenInExploreMode : touchscreenInShootingMode);
    sceneControl_->movingNotShooting = explore;
}

bool InputControl::IsBetween(Vec2 testPoint, Vec2 bottomLeft, Vec2 topRight) {
    return testPoint.x >= bottomLeft.x && testPoint.x <= topRight.x && testPoint.y >= bottomLeft.y &&
           testPoint.y <= topRight.y;
}

bool InputControl::Inside(Vec2 point, const Corners& button) {
    return IsBetween(point, button[0].xy(), button[2].xy());
}

// Movement since the last physics step, not the last frame: two steps in a frame must not pan twice,
// and a frame without a step must not lose the movement.
Vec2 InputControl::PreviousPosition(const engine::Touch& touch) const {
    if (touch.phase != engine::TouchPhase::Began)
        if (auto it = touchPositionsAtLastStep_.find(touch.fingerId); it != touchPositionsAtLastStep_.end())
            return it->second;
    return touch.position - touch.deltaPosition;
}

void InputControl::RememberTouchPositions() {
    touchPositionsAtLastStep_.clear();
    for (const engine::Touch& touch : In().Touches())
        if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled)
            touchPositionsAtLastStep_[touch.fingerId] = touch.position;
}

// --- Helpers ---

bool InputControl::ShootingMode() const {
    return sceneControl_ && !sceneControl_->movingNotShooting;
}

Vec3 InputControl::RobotPosition() const {
    return player ? player->GetTransform().Position() : Vec3{};
}

// The point on the game plane under a screen pixel.
Vec3 InputControl::WorldPointUnder(Vec2 pixel) const {
    return mainCam->ScreenToWorld({pixel.x, pixel.y, std::fabs(mainCam->GetTransform().Position().z)});
}

void InputControl::FireAtPixel(Vec2 pixel) {
    if (mainCam) Fire(WorldPointUnder(pixel));
}

// The controller enforces the ammunition and the interval between shots; asking every step is fine.
void InputControl::Fire(Vec3 aimingPoint) {
    if (sceneControl_) sceneControl_->FireBullet(aimingPoint);
}

bool InputControl::Paused() const {
    return GetTime().timeScale == 0.0f;
}

float InputControl::Now() const {
    return GetTime().Now();
}

engine::Input& InputControl::In() const {
    return engine::InputOf(GetWorld());
}

} // namespace game
