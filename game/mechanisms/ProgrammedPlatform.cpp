#include "game/mechanisms/ProgrammedPlatform.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider.h"
#include "game/common/Utilities.h"
#include "game/level/PlayerControl.h"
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

// The local scale that gives `wanted` as the world scale in x and y under the rider's parent; an axis
// that the parent scales to 0 keeps 1.
engine::Vec3 LocalScaleFor(const engine::Transform& rider, engine::Vec3 wanted) {
    const engine::Transform* parent = rider.Parent();
    const engine::Vec3 parentScale = parent ? parent->LossyScale() : engine::Vec3{1.0f, 1.0f, 1.0f};
    auto over = [](float want, float by) { return by == 0.0f ? 1.0f : want / by; };
    return {over(wanted.x, parentScale.x), over(wanted.y, parentScale.y), 1.0f};
}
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
    const float f = clockwise ? releaseCircumference : -releaseCircumference;
    return Utilities::RotVector({angularVelocity * f / 360.0f, 0.0f}, riderRotation);
}

void ProgrammedPlatform::SpinWheel(bool clockwise) {
    const bool aboard = playerInContact;
    const float a = angularAcceleration * wheelStep;
    // 1. Up to speed with the robot aboard, down without it.
    if (aboard) {
        angularVelocity = engine::MathUtil::Clamp(angularVelocity + a, 0.0f, maxAngularVelocity);
        angle += angularVelocity * wheelStep;
    } else {
        angularVelocity =
            engine::MathUtil::Clamp(angularVelocity - slowDownFactor * a, 0.0f, maxAngularVelocity);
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

void ProgrammedPlatform::OnTriggerStay(engine::Collider& other) {
    if (!CarriesRiders()) return;
    if (auto* robot = other.Owner().Find<PlayerControl>()) CarryRobot(*robot);
}

void ProgrammedPlatform::OnTriggerEnd(engine::Collider& other) {
    if (!CarriesRiders()) return;
    if (auto* robot = other.Owner().Find<PlayerControl>()) RobotLeaves(*robot);
}

// Riders are not left on a platform that stops taking part: they would be hidden or destroyed with it.
void ProgrammedPlatform::OnDisabled() {
    if (PlayerControl* robot = robot_.Get()) RobotLeaves(*robot);
    SetDownRiders();
}

void ProgrammedPlatform::CarryRobot(PlayerControl& robot) {
    playerInContact = true;
    robot_ = &robot;
    Carry(robot.Owner(), {1.0f, 1.0f, 1.0f});
    RobotAboard(robot);
}

void ProgrammedPlatform::RobotLeaves(PlayerControl& robot) {
    // A robot that a fling has set down already gets its release speed once.
    const bool carried = Carries(robot.Owner());
    playerInContact = false;
    robot_ = nullptr;
    if (carried) SetDown(robot.Owner(), {1.0f, 1.0f, 1.0f});
    RobotLeft(robot);
    if (!Spinning()) return;
    program_.timeLeftOnThisStep = 0.0f;
    if (!carried) return;
    if (auto* body = robot.Owner().Find<engine::Body2D>())
        body->SetVelocity(body->Velocity() +
                          ReleaseVelocity(angularVelocity, SpinsClockwise(), body->Rotation()));
}

void ProgrammedPlatform::SetDownRiders() {
    for (size_t i = Owner().ChildCount(); i-- > 0;) {
        engine::SceneObject& child = *Owner().Child(i);
        if (child.Find<PlayerControl>()) SetDown(child, {1.0f, 1.0f, 1.0f});
    }
}

bool ProgrammedPlatform::Carries(const engine::SceneObject& rider) const {
    return rider.Parent() == &Owner();
}

void ProgrammedPlatform::Carry(engine::SceneObject& rider, engine::Vec3 size) {
    rider.SetParent(&Owner());
    engine::Transform& t = rider.GetTransform();
    const engine::Vec3 scale = LocalScaleFor(t, size);
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
}

void ProgrammedPlatform::SetDown(engine::SceneObject& rider, engine::Vec3 scale) {
    // A rider on its way out for its own sake goes as it is; one that would only go with the platform
    // is set down (and still goes if it was to go anyway).
    if (rider.IsDestroying() && !Owner().IsDestroying()) return;
    rider.SetParent(nullptr);
    rider.GetTransform().SetLocalScale(scale);
}

} // namespace game
