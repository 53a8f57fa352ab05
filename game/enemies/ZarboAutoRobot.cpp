/*
 * Drives the robot in two halves per physics step: the program runner first calls back into
 * pressingLeft, pressingRight and tryJump, which only record steering or start a jump in motion_,
 * and UpdatePosition then turns that into movement, sound and animation. The order inside
 * UpdatePosition matters, since each stage reads what the previous one left in motion_.
 * BeforeFirstFrame has to find the body and attach it to motion_ first; without a body,
 * PhysicsStep does nothing.
 */
#include "game/enemies/ZarboAutoRobot.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Utilities.h"
#include "game/enemies/ProgramChecker.h"

#include <cmath>

namespace game {

ZARBO_COMPONENT(ZarboAutoRobot);

namespace {
constexpr float kGroundRay = 1.9f;
constexpr uint32_t kPlatformMask = 512;
constexpr float kMovingThreshold = 0.05f;
constexpr float kClearRay = 1.05f;
constexpr float kClearPush = 5.0f;
// Both limits are compared with the look-ahead's time to impact, so the landing clip is readied
// (0.2) before the rotation is locked (0.1).
constexpr float kLockBeforeImpact = 0.1f;
constexpr float kLandingClipBeforeImpact = 0.2f;
constexpr const char* kJumpClip = "new-zarbo-jump";

// The variable is never read; its initialiser registers the check.
[[maybe_unused]] const bool kProgramsChecked = engine::TextCheckRegistry::Instance().Add<ZarboAutoRobot>(
    [](ZarboAutoRobot& robot, const engine::TextCheckRegistry::Report& report) {
        for (const ProgramProblem& problem :
             ProgramChecker::Check(ProgramActorKind::zarboAutoRobot, robot.Program().moveProgram, ""))
            report(problem.field, problem.Describe());
    });
} // namespace

ZarboAutoRobot::ZarboAutoRobot() : runner_(ProgramActorKind::zarboAutoRobot, *this) {}

void ZarboAutoRobot::Fields(engine::FieldVisitor& v) {
    runner_.State().Fields(v);
    // MotionFields leaves out the oscillation guard: this robot does not override
    // OscillationTripped, so the guard cannot end its program.
    motion_.MotionFields(v);
    v.Field("gotMagneticBoots", gotMagneticBoots);
    v.Field("gotSpeedyBoots", gotSpeedyBoots);
    v.Field("com", com);
    v.Field("landOnMetal", landOnMetal);
    v.Field("zarboMoving", zarboMoving);
    v.Field("zarboJumps", zarboJumps);
    v.Field("robotStunnedUntil", robotStunnedUntil);
    v.Field("_body", _body);
    v.Field("_renderer", _renderer);
    v.Field("zarboAnimation", zarboAnimation);
}

void ZarboAutoRobot::Operations(engine::OperationVisitor& ops) {
    ops.Op("pressingLeft", [this] { pressingLeft(); });
    ops.Op("pressingRight", [this] { pressingRight(); });
    ops.Op("tryJump", [this] { tryJump(); });
}

void ZarboAutoRobot::BeforeFirstFrame() {
    _body = Find<engine::Body2D>();
    _renderer = Find<engine::SpriteRenderer>();
    zarboAnimation = Find<engine::AnimationController>();
    if (_body) {
        _body->SetCenterOfMass(com);
        _body->SetGravityScale(gScale);
        motion_.Attach(*_body, GetWorld().System<engine::Physics2D>());
    } else {
        engine::Log::Write("QK",
                           Owner().Path() + ": ZarboAutoRobot needs a Body2D on its object; it stays put");
    }
    // PhysicsStep runs the program only when the time is later than this, while Stunned needs it
    // to be earlier. With a value of 5.0, a step at exactly 5.0 is neither stunned nor steered,
    // and the program resumes in the first step after it.
    robotStunnedUntil = Now();
    // Step 0 is carried out as loaded.
    runner_.Start(!_renderer || _renderer->Enabled(), BodyPosition());
}

void ZarboAutoRobot::PhysicsStep() {
    if (!_body) return;
    // Only the program is held back by a stun. UpdatePosition still runs, so the ground is probed
    // and Drive can handle the stunned fall.
    if (Now() > robotStunnedUntil) runner_.RunSteps();
    UpdatePosition();
}

void ZarboAutoRobot::UpdatePosition() {
    const WalkingEnemyMotion::Build build = Build();
    // 1. The ground under its wheels.
    ProbeGround();
    // 2. Steering since the last update, and the rolling sound.
    ReadSteering();
    // 3. Facing, the rolling animation and the boots.
    ShowRolling();
    // Comes before Drive so that the faster value is the one driven with: 10 becomes 15. The
    // factor is written into the shared deltaHor itself, not into a copy.
    if (gotSpeedyBoots) motion_.deltaHor *= speedyBootsFactor;
    // 4. to 6. Stunned, clinging or rolling; standing still it coasts.
    motion_.Drive(build, {Now(), GetTime().fixedDeltaTime, Stunned(), runner_.State().speed});
    // 7. In the air: off walls and ceilings, and ready to land.
    if (motion_.onGround) return;
    // The push comes first because the landing look-ahead follows the velocity, and should start
    // from the one the push leaves.
    KeepClear();
    PrepareLanding(build);
}

void ZarboAutoRobot::ProbeGround() {
    // Kept before the probe renews onMetal, so that the landing sound marks the change onto metal
    // and does not repeat on every step spent there.
    const bool wasOnMetal = motion_.onMetal;
    if (!motion_.ProbeGround(kGroundRay, kPlatformMask)) {
        Stop(zarboMoving);
        return;
    }
    // Ends the rotation lock that PrepareLanding sets just before impact; without this the robot
    // could not turn with the ground.
    _body->SetFixedRotation(false);
    if (zarboAnimation) zarboAnimation->SetTrigger("getReadyToLandTrigger");
    if (motion_.onMetal && !wasOnMetal) Play(landOnMetal);
}

void ZarboAutoRobot::ReadSteering() {
    // Taken before motion_.ReadSteering, which deals with the presses gathered since the last
    // update.
    const bool steered = motion_.leftPressed || motion_.rightPressed;
    motion_.ReadSteering(runner_.State().speed);
    // A steered robot in the air does not start the sound, and ProbeGround has already stopped it.
    // On the ground the IsPlaying test keeps the sound from restarting every physics step.
    if (!steered)
        Stop(zarboMoving);
    else if (motion_.onGround && zarboMoving && !zarboMoving->IsPlaying())
        zarboMoving->Play();
}

// The unmirrored sprite faces left, as the player robot's.
void ZarboAutoRobot::ShowRolling() {
    const float d = motion_.deltaHor;
    // Both comparisons are strict, so a drive of 0 keeps the last facing.
    if (_renderer && d > 0.0f) _renderer->SetFlipX(true);
    if (_renderer && d < 0.0f) _renderer->SetFlipX(false);
    if (zarboAnimation)
        zarboAnimation->SetBool("moving", motion_.onGround && std::fabs(d) > kMovingThreshold);
}

// Only the first of left, right and up that touches something pushes the robot away from it.
void ZarboAutoRobot::KeepClear() {
    auto& physics = GetWorld().System<engine::Physics2D>();
    const float r = _body->Rotation();
    for (const engine::Vec2 side :
         {engine::Vec2{-1.0f, 0.0f}, engine::Vec2{1.0f, 0.0f}, engine::Vec2{0.0f, 1.0f}}) {
        // The sides belong to the robot, not the world: upside down at 180 degrees, its up (0, 1)
        // probes (0, -1). Down is left out because the ground ray covers it.
        const engine::Vec2 direction = Utilities::RotVector(side, r);
        if (!physics.Raycast(_body->Position(), direction, kClearRay, kPlatformMask)) continue;
        // With a wall on the left, direction is (-1, 0) and a velocity of (-3, 0) becomes (2, 0).
        // The push repeats in each airborne physics step while the ray still hits, so it adds up.
        _body->SetVelocity(_body->Velocity() - direction * kClearPush);
        return;
    }
}

void ZarboAutoRobot::PrepareLanding(const WalkingEnemyMotion::Build& build) {
    const WalkingEnemyMotion::Landing landing = motion_.TurnForLanding(build, GetTime().fixedDeltaTime);
    // Only a body already turned toward its landing surface is locked, which keeps that angle
    // through the impact.
    if (landing.turned && landing.timeToImpact < kLockBeforeImpact) _body->SetFixedRotation(true);
    // Does not depend on the turn, and the clip test limits the trigger to a robot still showing
    // its jump.
    if (landing.timeToImpact < kLandingClipBeforeImpact && zarboAnimation &&
        zarboAnimation->CurrentClipName() == kJumpClip)
        zarboAnimation->SetTrigger("getReadyToLandTrigger");
}

WalkingEnemyMotion::Build ZarboAutoRobot::Build() const {
    // The values follow the member order of WalkingEnemyMotion::Build. The gravity scale is this
    // class's 9.81, not the default, and the final false lets an unsteered robot coast.
    return {kGroundRay, magneticForce, gotMagneticBoots, kPlatformMask, gScale, false};
}

void ZarboAutoRobot::tryJump() {
    // A refused jump gives neither animation nor sound, though the runner still counts it as
    // attempted.
    if (!motion_.tryJump(Now())) return;
    if (zarboAnimation) zarboAnimation->SetTrigger("jump");
    Play(zarboJumps);
}

void ZarboAutoRobot::pressingLeft() {
    motion_.Steer(false);
}

void ZarboAutoRobot::pressingRight() {
    motion_.Steer(true);
}

engine::Vec2 ZarboAutoRobot::BodyPosition() const {
    // The transform stands in when there is no body, because BeforeFirstFrame starts the runner
    // with this position even then.
    return _body ? _body->Position() : GetTransform().Position().xy();
}

float ZarboAutoRobot::BodyRotation() const {
    return _body ? _body->Rotation() : GetTransform().Angles().z;
}

float ZarboAutoRobot::Now() const {
    return GetTime().Now();
}

void ZarboAutoRobot::Play(const engine::Ref<engine::SoundSource>& sound) const {
    if (sound) sound->Play();
}

void ZarboAutoRobot::Stop(const engine::Ref<engine::SoundSource>& sound) const {
    if (sound) sound->Stop();
}

} // namespace game
