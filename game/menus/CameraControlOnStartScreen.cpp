/*
 * Drives the start screen's camera by the time elapsed since startedAt. BeforeFirstFrame places
 * the camera and works out the final framing; FrameStep then holds, follows the robot or glides to
 * that framing, through MoveToward and TurnUpright. The spring velocities live in fields because
 * each frame's smoothing goes on from the last one's.
 */
#include "game/menus/CameraControlOnStartScreen.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/input/InputControl.h"

namespace game {

// After InputControl has measured the zoom limits that the final framing uses.
ZARBO_COMPONENT_ORDER(CameraControlOnStartScreen, 10);

namespace {
using engine::MathUtil;
using engine::Vec3;
constexpr std::string_view logTag = "QK";
} // namespace

void CameraControlOnStartScreen::Fields(engine::FieldVisitor& v) {
    v.Field("mainCam", mainCam);
    v.Field("robot", robot);
    v.Field("inputController", inputController);
    v.Field("smoothTime", smoothTime);
    v.Field("cameraInitialTarget", cameraInitialTarget);
    v.Field("cameraInitialRotation", cameraInitialRotation);
    v.Field("camTargetRotation", camTargetRotation);
    v.Field("ultimateCameraTarget", ultimateCameraTarget);
    v.Field("_rotVelocity", _rotVelocity);
    v.Field("_moveVelocity", _moveVelocity);
    v.Field("startedAt", startedAt);
    v.Field("playedZarboSound", playedZarboSound);
}

void CameraControlOnStartScreen::BeforeFirstFrame() {
    startedAt = GetTime().Now();
    if (mainCam) {
        mainCam->GetTransform().SetPosition(cameraInitialTarget);
        mainCam->GetTransform().SetAngles(cameraInitialRotation);
    } else {
        engine::Log::Write(logTag,
                           Owner().Path() + ": CameraControlOnStartScreen.mainCam is not set; no intro");
    }
    float finalZ = cameraInitialTarget.z;
    if (inputController)
        finalZ = inputController->minCameraZ;
    else
        engine::Log::Write(logTag, Owner().Path() +
                                       ": CameraControlOnStartScreen.inputController is not set; the intro "
                                       "ends where it starts in depth");
    // Replaces whatever value the field was loaded with. Only the depth depends on the scene; x
    // and y are constants.
    ultimateCameraTarget = {finalX, finalY, finalZ};
}

void CameraControlOnStartScreen::FrameStep() {
    if (!mainCam) return;
    const float elapsed = GetTime().Now() - startedAt;
    const Vec3 at = robot ? robot->GetTransform().Position() : ultimateCameraTarget;
    const Vec3 follow{at.x, at.y, followDepth};

    // Tested before the glide branch, which returns: by 19.75 seconds the glide, due from 19.25,
    // has taken over, so a test further down would not be reached. The flag is set even when the
    // object has no sound, so the search is made once.
    if (elapsed >= soundFrom && !playedZarboSound) {
        if (auto* sound = Find<engine::SoundSource>()) sound->Play();
        playedZarboSound = true;
    }
    // Chosen afresh each frame. A robot at height 44 after 6 seconds starts the glide early; if it
    // climbs back to 45 before 19.25 seconds, following resumes. A missing robot leads straight
    // here, so the follow point below is used only with a robot.
    if (elapsed >= glideFrom || !robot || at.y < robotLowestFollowed) {
        // A new window size measures the whole scene again.
        if (inputController) ultimateCameraTarget.z = inputController->minCameraZ;
        MoveToward(ultimateCameraTarget);
        // Gliding early must not leave the camera rolled.
        TurnUpright();
        return;
    }
    // At 2 seconds neither line acts and the camera holds still; at 4 it turns and follows; at 6
    // it only follows.
    if (elapsed > turnFrom && elapsed < turnUntil) TurnUpright();
    if (elapsed > turnFrom) MoveToward(follow);
}

// Following and gliding share _moveVelocity, and nothing resets it between them, so the change of
// target does not restart the smoothing from rest.
void CameraControlOnStartScreen::MoveToward(Vec3 target) {
    engine::Transform& camera = mainCam->GetTransform();
    camera.SetPosition(
        MathUtil::SpringTowards(camera.Position(), target, _moveVelocity, smoothTime, GetTime().deltaTime));
}

// The shorter way round each axis, so that readings just under 360 do not turn the camera all the way.
void CameraControlOnStartScreen::TurnUpright() {
    engine::Transform& camera = mainCam->GetTransform();
    const Vec3 now = camera.Angles();
    const float dt = GetTime().deltaTime;
    // Each axis keeps its own component of _rotVelocity, so one axis settling does not disturb
    // another.
    camera.SetAngles(
        {MathUtil::SpringTowardsAngle(now.x, camTargetRotation.x, _rotVelocity.x, smoothTime, dt),
         MathUtil::SpringTowardsAngle(now.y, camTargetRotation.y, _rotVelocity.y, smoothTime, dt),
         MathUtil::SpringTowardsAngle(now.z, camTargetRotation.z, _rotVelocity.z, smoothTime, dt)});
}

} // namespace game
