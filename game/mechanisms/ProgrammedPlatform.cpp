/*
 * Carries riders on a program-driven platform and spins it as a wheel. Trigger contact makes a
 * rider the platform's child and, for the robot, sets playerInContact, which SpinWheel reads to
 * speed up or slow down. A rider that leaves is set down; off a spinning wheel it also ends the
 * program step and may take the wheel's speed. Derived classes load and time the steps.
 * BeforeFirstFrame has to run before them, as it cuts the program and finds the switch.
 */
#include "game/mechanisms/ProgrammedPlatform.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider.h"
#include "game/common/Utilities.h"
#include "game/enemies/EnemyScorpion.h"
#include "game/level/PlayerControl.h"
#include "game/mechanisms/Riders.h"
#include "game/mechanisms/SwitchableObject.h"

namespace game {

namespace {

[[maybe_unused]] const bool kProgramChecked = engine::TextCheckRegistry::Instance().Add<ProgrammedPlatform>(
    [](ProgrammedPlatform& platform, const engine::TextCheckRegistry::Report& report) {
        const PlatformProgram& program = platform.Program();
        for (const ProgramProblem& problem : PlatformProgram::Check(program.moveProgram, program.Verbs()))
            report(problem.field, problem.Describe());
        if (!platform.Owner().Find<SwitchableObject>())
            report("", "needs a SwitchableObject on its object; the platform never runs");
    });

} // namespace

void ProgrammedPlatform::Fields(engine::FieldVisitor& v) {
    program_.Fields(v);
    v.Field("moving", moving);
    v.Field("accelerating", accelerating);
    v.Field("pingOff", pingOff);
    v.Field("angle", angle);
    v.Field("startRotation", startRotation);
    v.Field("playerInContact", playerInContact);
    v.Field("angularVelocity", angularVelocity);
    v.Field("angularAcceleration", angularAcceleration);
}

void ProgrammedPlatform::BeforeFirstFrame() {
    program_.Start();
    // Taken before a step can turn the platform. Turns are set as angle plus this start, so
    // reading it later would count the turn twice.
    startRotation = GetTransform().LocalAngles().z;
    switchable_ = Find<SwitchableObject>();
    if (!switchable_)
        engine::Log::Write("QK", Owner().Path() + ": " + std::string(TypeName()) +
                                     " needs a SwitchableObject on its object; the platform never runs");
}

bool ProgrammedPlatform::SwitchedOn() const {
    return switchable_ && switchable_->switchedOn;
}

void ProgrammedPlatform::SwitchOffByProgram() {
    program_.Restart();
    // The sound is stopped along with the flag because the derived classes return early from a
    // physics step while switched off and would not get to it.
    if (switchable_) switchable_->SwitchOff();
    StopMoving();
}

float ProgrammedPlatform::StepDuration() const {
    return GetTime().fixedDeltaTime;
}

// Played through, not restarted each physics step (which would play only its first 20 ms).
void ProgrammedPlatform::PlayMoving() {
    if (moving && !moving->IsPlaying()) moving->Play();
}

void ProgrammedPlatform::StopMoving() {
    if (moving) moving->Stop();
}

bool ProgrammedPlatform::Spinning() const {
    const PlatformVerbs& verbs = program_.Verbs();
    return program_.currentAction == verbs.accelerateClockwise ||
           program_.currentAction == verbs.accelerateAnticlockwise;
}

bool ProgrammedPlatform::SpinsClockwise() const {
    return program_.currentAction == program_.Verbs().accelerateClockwise;
}

engine::Vec2 ProgrammedPlatform::ReleaseVelocity(float angularVelocity, bool clockwise, float riderRotation) {
    // At 1000 degrees per second, 1000 * 23.565 / 360 gives about 65.5 units per second: along the
    // rider's positive x off a clockwise wheel, along its negative x off the other.
    const float f = clockwise ? releaseCircumference : -releaseCircumference;
    return Utilities::RotVector({angularVelocity * f / 360.0f, 0.0f}, riderRotation);
}

void ProgrammedPlatform::SpinWheel(bool clockwise) {
    const bool aboard = playerInContact;
    // With the default acceleration this is 50 * 0.02 = 1 per call, so full speed from rest takes
    // about 1000 calls with the robot aboard; without it the wheel loses 20 per call and stops in
    // about 50.
    const float a = angularAcceleration * wheelStep;
    // 1. Up to speed with the robot aboard, down without it.
    if (aboard) {
        // The clamp yields the limit itself, so the exact comparison in 3 holds at full speed.
        angularVelocity = engine::MathUtil::Clamp(angularVelocity + a, 0.0f, maxAngularVelocity);
        angle += angularVelocity * wheelStep;
    } else {
        angularVelocity =
            engine::MathUtil::Clamp(angularVelocity - slowDownFactor * a, 0.0f, maxAngularVelocity);
        // Wrapped here, so the test in 4 fails and the full-turn sound stays silent while slowing:
        // 350 + 980 * 0.02 = 369.6 becomes 9.6.
        angle = engine::MathUtil::FmodKeepSign(angle + angularVelocity * wheelStep, 360.0f);
    }
    // 2. About the depth axis toward the viewer (clockwise on screen) or away from it.
    const float turn = angle + startRotation;
    GetTransform().SetLocalRotation(engine::Quat::AngleAxis(clockwise ? -turn : turn, {0.0f, 0.0f, 1.0f}));
    // 3. At full speed the robot is flung off.
    if (aboard && angularVelocity == maxAngularVelocity) Fling(clockwise);
    // 4. Each full turn.
    if (angle >= 360.0f) {
        angle = engine::MathUtil::FmodKeepSign(angle, 360.0f);
        if (accelerating) accelerating->Play();
    }
}

void ProgrammedPlatform::OnTriggerBegin(engine::Collider& other) {
    OnTriggerStay(other);
}

// Contact is renewed on each call, so playerInContact comes back after a fling has cleared it if
// the robot still touches the area.
void ProgrammedPlatform::OnTriggerStay(engine::Collider& other) {
    if (!CarriesRiders()) return;
    engine::SceneObject& rider = other.Owner();
    if (auto* robot = rider.Find<PlayerControl>()) CarryRobot(*robot);
    if (rider.Find<EnemyScorpion>()) Riders::Carry(Owner(), rider);
}

void ProgrammedPlatform::OnTriggerEnd(engine::Collider& other) {
    if (!CarriesRiders()) return;
    engine::SceneObject& rider = other.Owner();
    if (auto* robot = rider.Find<PlayerControl>()) RobotLeaves(*robot);
    if (rider.Find<EnemyScorpion>()) ScorpionLeaves(rider);
}

// Riders are not left on a platform that stops taking part: they would be hidden or destroyed with it.
void ProgrammedPlatform::OnDisabled() {
    // The robot goes first and by the full leaving path, since SetDownRiders alone would neither
    // clear playerInContact nor call RobotLeft. Scorpions still aboard are then only detached.
    if (PlayerControl* robot = robot_.Get()) RobotLeaves(*robot);
    SetDownRiders();
}

void ProgrammedPlatform::CarryRobot(PlayerControl& robot) {
    playerInContact = true;
    robot_ = &robot;
    Riders::Carry(Owner(), robot.Owner());
    RobotAboard(robot);
}

void ProgrammedPlatform::RobotLeaves(PlayerControl& robot) {
    // A robot that a fling has set down already gets its release speed once.
    playerInContact = false;
    robot_ = nullptr;
    // False when the robot rides something else by now, or nothing; it then gets no speed from
    // this wheel.
    const bool carried = Riders::SetDown(Owner(), robot.Owner());
    RobotLeft(robot);
    if (auto* body = robot.Owner().Find<engine::Body2D>())
        LeaveSpinningWheel(*body, carried, body->Rotation());
}

void ProgrammedPlatform::ScorpionLeaves(engine::SceneObject& scorpion) {
    const bool carried = Riders::SetDown(Owner(), scorpion);
    if (auto* body = scorpion.Find<engine::Body2D>())
        LeaveSpinningWheel(*body, carried, scorpion.GetTransform().Angles().z);
}

// Off a spinning wheel the program moves on, and a rider that was still carried gets the wheel's speed.
void ProgrammedPlatform::LeaveSpinningWheel(engine::Body2D& body, bool carried, float rotation) {
    if (!Spinning()) return;
    // With no time left, the next running physics step loads what follows instead of waiting out
    // the 1000 s. currentAction stays, so another rider leaving before that load still counts as
    // leaving a spinning wheel.
    program_.timeLeftOnThisStep = 0.0f;
    if (carried)
        body.SetVelocity(body.Velocity() + ReleaseVelocity(angularVelocity, SpinsClockwise(), rotation));
}

void ProgrammedPlatform::SetDownRiders() {
    Riders::SetDownAll(Owner());
}

} // namespace game
