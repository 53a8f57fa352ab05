#include "game/input/InputControl.h"

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/input/AutoZoom.h"
#include "game/input/CameraAdjustmentZones.h"
#include "game/input/TestCamera.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"

#include <algorithm>
#include <cmath>

// InputControl's camera half: where the camera goes each frame, and the zoom limits measured from the
// level when it opens.

namespace game {

namespace {
using engine::MathUtil;
using engine::Vec2;
using engine::Vec3;

constexpr const char* kTag = "QK";
constexpr float kPanHold = 1.5f;
constexpr float kZoomReached = 0.1f;
constexpr float kZoomStep = 0.1f;
constexpr float kFarthestZoom = -1000.0f;
constexpr float kClosestZoom = -1.0f;
constexpr int kMaxBackgroundSteps = 10000;
} // namespace

// --- Camera side ---

void InputControl::MoveCamera() {
    if (!mainCam) return;
    ZoomForPresenceZone();
    zCamPos = MathUtil::Clamp(zCamPos, minCameraZ, maxCameraZ);
    if (!reachedInitialCamZoom)
        CloseInOnRobot();
    else if (Now() > lastPanningTime + kPanHold)
        FollowAimObject();
    else
        HoldWherePanned();
}

// A zoom made by hand inside a zone lasts until the robot next enters one.
void InputControl::ZoomForPresenceZone() {
    if (!autoZoom || !autoZoomController) return;
    const int zone = autoZoomController->PresenceZoneThatObjectIsIn(RobotPosition().xy());
    if (zone >= 0) zCamPos = autoZoomController->TargetCameraZPositionForPresenceZone(zone);
}

void InputControl::CloseInOnRobot() {
    SmoothCameraToward(ClampedAim(RobotPosition()));
    if (std::fabs(zCamPos - mainCam->GetTransform().Position().z) < kZoomReached)
        reachedInitialCamZoom = true;
}

void InputControl::FollowAimObject() {
    // An aim that was destroyed or switched off (a platform the robot rode) gives the robot back.
    if (!objectCameraAimingFor || !objectCameraAimingFor->ActiveInHierarchy()) objectCameraAimingFor = player;
    if (!objectCameraAimingFor) return;
    const Vec3 followed = objectCameraAimingFor->GetTransform().Position();
    Vec3 aim = ClampedAim(followed);
    if (cameraAdjust)
        for (const CameraAdjustmentZone& zone : cameraAdjust->cameraAdjustZones)
            aim += zone.AdjustmentToPreferredCameraPosition(followed, aim, *mainCam);
    SmoothCameraToward(aim);
}

void InputControl::HoldWherePanned() {
    const Vec2 at = ClampToRange(manualCamOverride);
    mainCam->GetTransform().SetPosition({at.x, at.y, zCamPos});
}

void InputControl::SmoothCameraToward(Vec3 aim) {
    engine::Transform& camera = mainCam->GetTransform();
    camera.SetPosition(
        MathUtil::SpringTowards(camera.Position(), aim, _velocity, smoothTime, GetTime().deltaTime));
    manualCamOverride = camera.Position().xy();
}

Vec3 InputControl::ClampedAim(Vec3 position) const {
    const Vec2 at = ClampToRange(position.xy());
    return {at.x, at.y, zCamPos};
}

Vec2 InputControl::ClampToRange(Vec2 point) const {
    return {MathUtil::Clamp(point.x, MinimumCameraXPosition(zCamPos), MaximumCameraXPosition(zCamPos)),
            MathUtil::Clamp(point.y, MinimumCameraYPosition(zCamPos), MaximumCameraYPosition(zCamPos))};
}

// 0 at the farthest zoom (the camera held at the level's centre), 1 at the closest (free to reach the
// level's edges). A level that fits the screen even at the closest zoom has no range: its centre.
float InputControl::RangeFraction(float cameraZPosition) const {
    if (maxCameraZ == minCameraZ) return 0.0f;
    return (cameraZPosition - minCameraZ) / (maxCameraZ - minCameraZ);
}

float InputControl::MinimumCameraXPosition(float cameraZPosition) const {
    return sceneBounds.center.x - RangeFraction(cameraZPosition) * sceneBounds.extents.x;
}

float InputControl::MaximumCameraXPosition(float cameraZPosition) const {
    return sceneBounds.center.x + RangeFraction(cameraZPosition) * sceneBounds.extents.x;
}

float InputControl::MinimumCameraYPosition(float cameraZPosition) const {
    return sceneBounds.center.y - RangeFraction(cameraZPosition) * sceneBounds.extents.y;
}

float InputControl::MaximumCameraYPosition(float cameraZPosition) const {
    return sceneBounds.center.y + RangeFraction(cameraZPosition) * sceneBounds.extents.y;
}

// --- Measuring ---

void InputControl::FindSceneBounds() {
    const Vec3 start = RobotPosition();
    Vec3 lo{start.x, start.y, 0.0f};
    Vec3 hi = lo;
    for (const engine::SceneObject* corner : GetWorld().FindAllWithTag("corner")) {
        const Vec3 p = corner->GetTransform().Position();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    sceneBounds = engine::AxisBox::FromMinMax(lo, hi);
    sceneCentre = sceneBounds.center.xy();
}

// Backs the camera away from the level's centre until the screen's bottom-left pixel sees past the
// box's bottom-left corner.
float InputControl::FindMinimumZoom() {
    const Vec3 lo = sceneBounds.Min();
    TestCamera camera(Owner().GetScene(), cameraTemplate, {sceneCentre.x, sceneCentre.y, kClosestZoom});
    if (!camera) return minCameraZ;
    Vec3 at = camera.Position();
    while (at.z > kFarthestZoom) {
        at.z -= kZoomStep;
        camera.MoveTo(at);
        const Vec3 seen = camera.ScreenToWorld({0.0f, 0.0f, std::fabs(at.z)});
        if (seen.x <= lo.x && seen.y <= lo.y) break;
    }
    return at.z;
}

// Brings the camera in from minCamZ over the robot until the robot fills targetZoom of the screen.
float InputControl::FindProposedZoom(float minCamZ, float targetZoom) {
    const Vec3 robot = RobotPosition();
    TestCamera camera(Owner().GetScene(), cameraTemplate, {robot.x, robot.y, minCamZ});
    if (!camera) return minCamZ;
    const engine::Renderer* look = player ? player->Find<engine::Renderer>() : nullptr;
    if (!look) {
        engine::Log::Write(kTag,
                           Owner().Path() + ": InputControl.player has no renderer to measure the zoom by");
        return minCamZ;
    }
    // The robot stands still while the camera searches: its box is measured once.
    const engine::AxisBox robotBox = look->Bounds();
    Vec3 at = camera.Position();
    while (at.z < kClosestZoom) {
        at.z += kZoomStep;
        camera.MoveTo(at);
        if (RobotShareOfScreen(camera, robotBox) >= targetZoom) break;
    }
    return at.z;
}

float InputControl::FindMaximumZoom(float proposedCamZ) {
    return FindProposedZoom(proposedCamZ, maxProportionOfScreenForPlayer);
}

float InputControl::RobotShareOfScreen(const TestCamera& camera, const engine::AxisBox& box) {
    const float bottom = camera.WorldToScreen(box.Min()).y;
    const float top = camera.WorldToScreen(box.Max()).y;
    return (top - bottom) / static_cast<float>(std::min(camera.PixelHeight(), camera.PixelWidth()));
}

// Grows the background until it reaches past the bottom-left of the farthest view pushed to the level's
// bottom-left corner, so that no view ever shows its edge.
void InputControl::ScaleBackgroundGraphic(engine::SceneObject& background) {
    const engine::Renderer* renderer = background.Find<engine::Renderer>();
    if (!renderer) {
        engine::Log::Write(kTag, background.Path() + ": background has no renderer to scale");
        return;
    }
    engine::Transform& placement = background.GetTransform();
    placement.SetPosition({sceneCentre.x, sceneCentre.y, placement.Position().z});
    const Vec3 lo = sceneBounds.Min();
    TestCamera camera(Owner().GetScene(), cameraTemplate, {lo.x, lo.y, minCameraZ});
    if (!camera) return;
    Vec3 scale{1.0f, 1.0f, 1.0f};
    placement.SetLocalScale(scale);
    for (int step = 0;; ++step) {
        // A background of no size, or one behind the camera, would never get there.
        if (step == kMaxBackgroundSteps) {
            engine::Log::Write(kTag, background.Path() + ": background still short of the view after " +
                                         std::to_string(kMaxBackgroundSteps) + " scale steps; left at that");
            return;
        }
        scale.x += 1.0f;
        scale.y += 1.0f;
        placement.SetLocalScale(scale);
        const Vec3 corner = camera.WorldToScreen(renderer->Bounds().Min());
        if (corner.x <= 0.0f && corner.y <= 0.0f) return;
    }
}

} // namespace game
