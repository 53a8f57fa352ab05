/*
 * Turns a program's steps into slides, turns and wheel spins while the switch is on. PhysicsStep
 * loads a step when the last one has run out, counts its time down, then acts on currentAction, so
 * a new step already acts in the physics step that loads it. Spinning also moves the camera:
 * contact aims it at the wheel, leaving aims it back at the robot.
 */
#include "game/mechanisms/RotatePlatform.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"
#include "game/input/InputControl.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/mechanisms/RotatePlatformActions.h"

#include <array>

namespace game {

ZARBO_COMPONENT(RotatePlatform);

namespace {

using A = RotatePlatformActions;

// The first word a step begins with is taken. No word here begins with another one, so their order
// is free; a longer word that did, say upfast, would have to stand before up.
constexpr std::array<PlatformVerb, 11> kVerbs{{
    {"up", A::up, 1},
    {"down", A::down, 1},
    {"left", A::left, 1},
    {"right", A::right, 1},
    {"clockwise", A::clockwise, 1},
    {"anticlockwise", A::anticlockwise, 1},
    {"wait", A::wait, 1},
    {"fastup", A::fastup, 1},
    {"switchoff", A::switchoff, 0, PlatformProgram::switchOffStepTime},
    {"accelerateclockwise", A::accelerateclockwise, 0, PlatformProgram::spinningStepTime},
    {"accelerateanticlockwise", A::accelerateanticlockwise, 0, PlatformProgram::spinningStepTime},
}};

// The robot's camera, through its level controller.
InputControl* CameraOf(const PlayerControl& robot) {
    SceneController* controller = robot.sceneControl.Get();
    return controller ? controller->inputControl.Get() : nullptr;
}

} // namespace

const PlatformVerbs& RotatePlatform::Verbs() {
    static constexpr PlatformVerbs verbs{kVerbs, A::none, "up5,down5", A::accelerateclockwise,
                                         A::accelerateanticlockwise};
    return verbs;
}

void RotatePlatform::Fields(engine::FieldVisitor& v) {
    v.Field("rotationSpeed", rotationSpeed);
    v.Field("moveSpeed", moveSpeed);
    ProgrammedPlatform::Fields(v);
}

void RotatePlatform::PhysicsStep() {
    // 1. Only while switched on: the step's time does not run down meanwhile.
    if (!SwitchedOn()) return;
    // 2. The next step once this one's time is up.
    if (program_.StepOver()) LoadNextProgramStep();
    // 3. Count down.
    program_.CountDown(StepDuration());
    // 4. Carry out the step.
    switch (program_.currentAction) {
    case A::up:
        Slide({0.0f, 1.0f});
        break;
    case A::down:
        Slide({0.0f, -1.0f});
        break;
    case A::left:
        Slide({-1.0f, 0.0f});
        break;
    case A::right:
        Slide({1.0f, 0.0f});
        break;
    case A::clockwise:
        Turn(-rotationSpeed * StepDuration());
        break;
    case A::anticlockwise:
        Turn(rotationSpeed * StepDuration());
        break;
    case A::switchoff:
        SwitchOffByProgram();
        break;
    case A::accelerateclockwise:
        SpinWheel(true);
        break;
    case A::accelerateanticlockwise:
        SpinWheel(false);
        break;
    default: // wait, fastup, none
        break;
    }
}

void RotatePlatform::LoadNextProgramStep() {
    // The returned step is dropped: the single number a verb here reads is its time, which
    // program_ already holds together with the action.
    program_.LoadNextProgramStep();
}

void RotatePlatform::Slide(engine::Vec2 direction) {
    const engine::Vec2 by = direction * (moveSpeed * StepDuration());
    GetTransform().Translate({by.x, by.y, 0.0f});
    PlayMoving();
}

// The turn so far plus the start, keeping the platform's other two angles.
void RotatePlatform::Turn(float degrees) {
    angle += degrees;
    engine::Transform& t = GetTransform();
    const engine::Vec3 angles = t.LocalAngles();
    // The member angle is not wrapped here, only the angle that is set: 300 degrees turned from a
    // start of 90 is set as 30.
    t.SetLocalAngles({angles.x, angles.y, engine::MathUtil::FmodKeepSign(angle + startRotation, 360.0f)});
    PlayMoving();
}

void RotatePlatform::Fling(bool /*clockwise*/) {
    // The robot is not set down here. Its release speed comes from RobotLeaves, which adds it if
    // the robot is still the wheel's child on leaving the area.
    playerInContact = false;
    if (!flung_ && pingOff) pingOff->Play();
    flung_ = true;
    // Marked aboard again while it still touches the area, it is flung again on the next step.
    if (PlayerControl* robot = Robot()) robot->TriggerJump();
}

void RotatePlatform::RobotAboard(PlayerControl& robot) {
    // Runs on every contact step, so the camera also goes to the wheel when a spin begins under a
    // robot already aboard.
    if (!Spinning()) return;
    if (InputControl* camera = CameraOf(robot)) camera->objectCameraAimingFor = &Owner();
}

void RotatePlatform::RobotLeft(PlayerControl& robot) {
    flung_ = false;
    // Done whether or not the wheel still spins, since the spinning step may have ended with the
    // robot aboard.
    if (InputControl* camera = CameraOf(robot)) camera->objectCameraAimingFor = &robot.Owner();
}

} // namespace game
