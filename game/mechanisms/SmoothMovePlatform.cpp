#include "game/mechanisms/SmoothMovePlatform.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Body2D.h"
#include "game/level/PlayerControl.h"
#include "game/mechanisms/SmoothMovePlatformActions.h"

#include <array>

namespace game {

ZARBO_COMPONENT(SmoothMovePlatform);

namespace {

using A = SmoothMovePlatformActions;

constexpr std::array<PlatformVerb, 7> kVerbs{{
    {"move", A::move, 3, 0.0f, "x:y:t"},
    {"rotate", A::rotate, 2, 0.0f, "a:t"},
    {"wait", A::wait, 1},
    {"fastup", A::fastup, 1},
    {"switchoff", A::switchoff, 0, PlatformProgram::switchOffStepTime},
    {"accelerateclockwise", A::accelerateclockwise, 0, PlatformProgram::spinningStepTime},
    {"accelerateanticlockwise", A::accelerateanticlockwise, 0, PlatformProgram::spinningStepTime},
}};

} // namespace

// The default holds no verb of this platform: a platform whose program was never set stands still.
const PlatformVerbs& SmoothMovePlatform::Verbs() {
    static constexpr PlatformVerbs verbs{kVerbs, A::none, "up5,down5", A::accelerateclockwise,
                                         A::accelerateanticlockwise};
    return verbs;
}

void SmoothMovePlatform::Fields(engine::FieldVisitor& v) {
    v.Field("dontMoveWithPlatform", dontMoveWithPlatform);
    ProgrammedPlatform::Fields(v);
    v.Field("stepDestination", stepDestination);
    v.Field("targetOrientation", targetOrientation);
    v.Field("currentVelocity", currentVelocity);
}

void SmoothMovePlatform::PhysicsStep() {
    // 1. Only while switched on.
    if (!SwitchedOn()) return;
    // 2. The next step once this one's time is up.
    if (program_.StepOver()) {
        StopMoving();
        LoadNextProgramStep();
    }
    // 3. Count down.
    program_.CountDown(StepDuration());
    // 4. Carry out the step.
    switch (program_.currentAction) {
    case A::move:
        Move();
        break;
    case A::rotate:
        Rotate();
        break;
    case A::switchoff:
        SwitchOffByProgram();
        break;
    case A::accelerateclockwise:
        SpinWheel(true);
        break;
    case A::accelerateanticlockwise: {
        const bool aboard = playerInContact;
        SpinWheel(false);
        if (aboard) engine::Log::Write("QK", "Angular velocity" + engine::Log::Num(angularVelocity));
        break;
    }
    default: // wait, fastup, none
        break;
    }
}

void SmoothMovePlatform::LoadNextProgramStep() {
    const PlatformProgram::Step step = program_.LoadNextProgramStep();
    if (step.action == A::move) stepDestination = {step.numbers[0], step.numbers[1]};
    if (step.action == A::rotate) {
        rotateAngles_ = GetTransform().LocalAngles();
        targetOrientation = {rotateAngles_.x, rotateAngles_.y, step.numbers[0]};
    }
}

// The smoothing time runs out with the step: on its last physics step the smoothing's minimum time
// applies, and the platform lands on its target.
float SmoothMovePlatform::SmoothTime() const {
    return smoothTimeShare * program_.timeLeftOnThisStep;
}

void SmoothMovePlatform::Move() {
    PlayMoving();
    engine::Transform& t = GetTransform();
    t.SetPosition(engine::MathUtil::SpringTowards(t.Position(), {stepDestination.x, stepDestination.y, 0.0f},
                                                  currentVelocity, SmoothTime(), StepDuration()));
}

// Angles are smoothed as plain numbers, without wrapping at 360.
void SmoothMovePlatform::Rotate() {
    PlayMoving();
    rotateAngles_ = engine::MathUtil::SpringTowards(rotateAngles_, targetOrientation, currentVelocity,
                                                    SmoothTime(), StepDuration());
    GetTransform().SetLocalAngles(rotateAngles_);
}

void SmoothMovePlatform::Fling(bool clockwise) {
    playerInContact = false;
    if (PlayerControl* robot = Robot())
        if (auto* body = robot->Owner().Find<engine::Body2D>())
            body->SetVelocity(body->Velocity() +
                              ReleaseVelocity(angularVelocity, clockwise, body->Rotation()));
    SetDownRiders();
    // The next step follows.
    program_.timeLeftOnThisStep = 0.0f;
    if (pingOff) pingOff->Play();
}

} // namespace game
