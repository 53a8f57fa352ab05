/*
 * Drives the robot's body: steering, jumping, clinging to metal, turning in flight to meet the
 * next surface, and bouncing off what it hits sideways. Input calls only leave requests (a
 * steering value, pressed flags, a jump flag), which PhysicsStep consumes. Each step serves a
 * waiting jump, finds out what is underfoot, sets friction and facing, and then picks one mode:
 * stunned, clinging or normal. Contact handlers run beside this and overwrite the velocity, and
 * short sequences block steering back into a wall. The ground flags and the time of the last jump
 * tie these parts together.
 */
#include "game/level/PlayerControl.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/common/Utilities.h"
#include "game/level/SceneController.h"

#include <cmath>
#include <numbers>

namespace game {

ZARBO_COMPONENT(PlayerControl);

using engine::Vec2;

namespace {
constexpr float kSteeringStep = 0.1f;
constexpr float kMovingThreshold = 0.05f;
constexpr float kSpeedyFactor = 1.5f;
constexpr float kAirForceFactor = 40.0f;
constexpr float kJumpSpeed = 50.0f;
constexpr float kSuperjumpSpeed = 75.0f;
constexpr float kMaxJumpingSpeed = 30.0f;
constexpr float kJumpSpacing = 0.5f;
// For this long after a jump, clinging, rolling and the contact-stay bounce leave the velocity
// alone; otherwise they would cancel the jump while the robot is still near the ground.
constexpr float kAfterJumpWindow = 0.1f;
constexpr float kGroundRayOffset = 0.9f;
constexpr float kLandingRadius = 1.449612f;
constexpr float kPlatformBounce = 10.0f;
constexpr float kShootableBounce = 20.0f;
constexpr float kInhibitTime = 0.3f;
constexpr float kSlopeLimit = 50.0f;
constexpr float kMirrorSlopeLimit = 35.0f;
constexpr float kLevelGroundLimit = 15.0f;
constexpr float kLandingWindow = 70.0f;
constexpr float kSmoothingOffset = 0.16f;
constexpr float kFreezeBeforeImpact = 0.1f;
constexpr float kLandingTriggerBeforeImpact = 0.2f;
constexpr float kNearSurface = 3.0f;
constexpr float kWallNormal = 0.8f;
constexpr const char* kJumpClip = "new-zarbo-jump";

// Velocity along a surface at angle r degrees, in double precision so recorded runs keep their values.
Vec2 AlongAngle(double degrees, float amount) {
    // An angle of 0 and an amount of 10 give (10, 0); at 90 degrees the same amount gives about
    // (0, 10), straight up a wall. A negative amount runs the other way.
    const double radians = degrees * std::numbers::pi / 180.0;
    return {static_cast<float>(std::cos(radians) * amount), static_cast<float>(std::sin(radians) * amount)};
}

// Expects e between 0 and 360. With a limit of 50, both 30 and 340 pass, since 340 is a tilt of 20
// degrees the other way.
bool WithinSlope(float e, float limit) {
    return e < limit || e > 360.0f - limit;
}
} // namespace

void PlayerControl::Fields(engine::FieldVisitor& v) {
    v.Field("jumpTriggered", jumpTriggered);
    v.Field("magnetImage", magnetImage);
    v.Field("zarboLowFriction", zarboLowFriction);
    v.Field("zarboHighFriction", zarboHighFriction);
    v.Field("sceneControl", sceneControl);
    v.Field("_body", _body);
    v.Field("_renderer", _renderer);
    v.Field("onGround", onGround);
    v.Field("onMetal", onMetal);
    v.Field("onMirror", onMirror);
    v.Field("onLevelGround", onLevelGround);
    v.Field("gotMagneticBoots", gotMagneticBoots);
    v.Field("superjumps", superjumps);
    v.Field("gotSpeedyBoots", gotSpeedyBoots);
    v.Field("usingMagnetism", usingMagnetism);
    v.Field("com", com);
    v.Field("directionFromOnScreen", directionFromOnScreen);
    v.Field("leftPressed", leftPressed);
    v.Field("rightPressed", rightPressed);
    v.Field("deltaHor", deltaHor);
    v.Field("timeOfLastJump", timeOfLastJump);
    v.Field("robotStunnedUntil", robotStunnedUntil);
    v.Field("rotationalVelocity", rotationalVelocity);
    v.Field("landOnMetal", landOnMetal);
    v.Field("landOnNonMetal", landOnNonMetal);
    v.Field("landOnMirror", landOnMirror);
    v.Field("zarboMoving", zarboMoving);
    v.Field("zarboFiring", zarboFiring);
    v.Field("zarboJumps", zarboJumps);
    v.Field("zarboHurt", zarboHurt);
    v.Field("robotAnimation", robotAnimation);
    v.Field("groundProxity", groundProxity);
    v.Field("sideProximity", sideProximity);
    v.Field("platformLayers", platformLayers);
    v.Field("speedLimiter", speedLimiter);
    v.Field("inhibitLeft", inhibitLeft);
    v.Field("inhibitRight", inhibitRight);
}

void PlayerControl::Operations(engine::OperationVisitor& ops) {
    ops.Op("pressingLeft", [this] { pressingLeft(); });
    ops.Op("pressingRight", [this] { pressingRight(); });
    ops.Op("TriggerJump", [this] { TriggerJump(); });
}

void PlayerControl::BeforeFirstFrame() {
    _body = Find<engine::Body2D>();
    _renderer = Find<engine::SpriteRenderer>();
    robotAnimation = Find<engine::AnimationController>();
    // With no body, PhysicsStep and the contact handlers return at once, so the code they call may
    // use _body unchecked.
    if (_body) {
        _body->SetCenterOfMass(com);
        _body->SetGravityScale(gScale);
    } else {
        engine::Log::Write("QK", Owner().Path() +
                                     ": PlayerControl needs a Body2D on its object; the robot stays put");
    }
    // Not stunned at the start, though a jump is accepted only once the clock has moved past this
    // moment.
    robotStunnedUntil = Now();
}

void PlayerControl::pressingLeft() {
    Steer(-kSteeringStep, leftPressed);
}

void PlayerControl::pressingRight() {
    Steer(kSteeringStep, rightPressed);
}

// Each call moves the steering by 0.1, up to speedLimiter either way. From -0.3, a press to the
// right gives 0.1, not -0.2. Input must call again before every physics step, because a step that
// finds neither flag set drops the steering to zero.
void PlayerControl::Steer(float step, bool& pressed) {
    if (Hidden()) return;
    pressed = true;
    // Reversing starts from standstill.
    if (directionFromOnScreen * step < 0.0f) directionFromOnScreen = 0.0f;
    directionFromOnScreen =
        engine::MathUtil::Clamp(directionFromOnScreen + step, -speedLimiter, speedLimiter);
}

void PlayerControl::TriggerJump() {
    // Only leaves a request, so several presses before the next physics step make one jump.
    // Requests made while stunned are dropped.
    if (Now() > robotStunnedUntil) jumpTriggered = true;
}

// The first hit wins, with the centre preferred. The side rays find ground when the robot's middle
// hangs over an edge.
engine::CastHit PlayerControl::WhatIsRobotSittingOn() const {
    engine::CastHit centre = GroundRay({0.0f, 0.0f});
    if (centre) return centre;
    engine::CastHit left = GroundRay({-kGroundRayOffset, 0.0f});
    if (left) return left;
    return GroundRay({kGroundRayOffset, 0.0f});
}

engine::CastHit PlayerControl::GroundRay(Vec2 sideOffset) const {
    if (!_body) return {};
    // The ray follows the robot's own down, not the world's, so a wall or ceiling it stands on
    // with its feet counts as ground too.
    const float r = _body->Rotation();
    const Vec2 origin = _body->Position() + Utilities::RotVector(sideOffset, r);
    const Vec2 down = Utilities::RotVector({0.0f, -1.0f}, r);
    return GetWorld().System<engine::Physics2D>().Raycast(origin, down, groundProxity, Mask());
}

void PlayerControl::PhysicsStep() {
    if (!_body) return;
    if (jumpTriggered) {
        // A jump asked for while hidden waits for the robot to be shown; what was found under it while
        // hidden says nothing about the ground, so look again before serving it.
        if (situationFoundHidden) DetermineSituation();
        // Uses the ground state found in the previous step, unless that was found while hidden.
        // Looking again afterwards gives the rest of the step a fresh state.
        tryJump();
    }
    DetermineSituation();
    // Has to run before the steering is read and the flags are cleared: it zeroes the steering
    // when neither direction was pressed since the last step.
    UpdateMovingSound();
    const float d = directionFromOnScreen;
    leftPressed = false;
    rightPressed = false;
    ChooseSteeringAndFriction(d);
    FaceSteering();
    // Compared before the speedy boots are applied, so the boots do not change when the robot
    // counts as moving.
    if (robotAnimation) robotAnimation->SetBool("moving", onGround && std::fabs(deltaHor) > kMovingThreshold);
    if (gotSpeedyBoots) deltaHor *= kSpeedyFactor;
    // Being stunned comes first, so a stunned robot lets go of metal even with the boots.
    if (Now() < robotStunnedUntil)
        BeStunned();
    else if (CanCling())
        ClingToMetal();
    else
        MoveNormally();
    // Applies in all three modes, so a stunned robot in the air also turns to land.
    if (!onGround) TurnForLanding();
}

void PlayerControl::tryJump() {
    if (Hidden()) return;
    // Cleared only once the robot is shown, which keeps a request made while hidden. From here on
    // the request is used up, even if a check below refuses the jump.
    jumpTriggered = false;
    if (!onGround) return;
    // A robot already moving at 30 or more, whatever the direction, does not jump.
    if (!(_body->Velocity().Length() < kMaxJumpingSpeed)) return;
    if (!(Now() > timeOfLastJump + kJumpSpacing)) return;
    if (robotAnimation) robotAnimation->SetTrigger("jump");
    timeOfLastJump = Now();
    float j = kJumpSpeed;
    // A superjump is spent on the next successful jump without being asked for, and raises the
    // launch speed from 50 to 75.
    if (superjumps >= 1) {
        superjumps -= 1;
        j = kSuperjumpSpeed;
    }
    // Adds to the present velocity along the robot's own up. An upright robot moving at (3, 0)
    // leaves at (3, 50); one standing on a wall jumps away from the wall.
    _body->SetVelocity(_body->Velocity() + Utilities::RotVector({0.0f, j}, _body->Rotation()));
    Play(zarboJumps);
}

void PlayerControl::DetermineSituation() {
    situationFoundHidden = Hidden();
    if (situationFoundHidden) {
        // A hidden robot stands on nothing, which also rules out jumping, clinging and rolling.
        onGround = onMetal = onMirror = onLevelGround = false;
        return;
    }
    const engine::CastHit h = WhatIsRobotSittingOn();
    if (!h) {
        // onMirror keeps its value: it is only read on the ground.
        onGround = onMetal = onLevelGround = false;
        return;
    }
    // Undoes the lock TurnForLanding sets just before impact, so the robot can tilt with the
    // ground again.
    _body->SetFixedRotation(false);
    onGround = true;
    onMetal = h.HasTag("metal");
    onMirror = h.HasTag("mirror");
    // The angle is 0 for a normal pointing straight up. Normals at 10 or 350 degrees count as
    // level, one at 20 does not.
    const float a = Utilities::VectorToAngle(h.normal);
    onLevelGround = a > 360.0f - kLevelGroundLimit || a < kLevelGroundLimit;
}

void PlayerControl::UpdateMovingSound() {
    if (!onGround) Stop(zarboMoving);
    if (!leftPressed && !rightPressed) {
        directionFromOnScreen = 0.0f;
        Stop(zarboMoving);
    } else if (onGround && zarboMoving && !zarboMoving->IsPlaying()) {
        // Started only when silent, since restarting it every step would cut it off.
        zarboMoving->Play();
    }
}

// A steered robot rolls freely on ordinary ground and grips on mirrors; one left alone grips on ordinary
// ground and slides on mirrors.
void PlayerControl::ChooseSteeringAndFriction(float direction) {
    deltaHor = direction * speed;
    // In the air neither case holds, so the high-friction material is set.
    const bool slippery = direction != 0.0f ? onGround && !onMirror : onGround && onMirror;
    const auto& material = slippery ? zarboLowFriction : zarboHighFriction;
    if (material) _body->SetMaterial(material);
}

// With no steering the sprite keeps its last facing.
void PlayerControl::FaceSteering() {
    if (!_renderer) return;
    // The unflipped sprite faces left.
    if (deltaHor > 0.0f)
        _renderer->SetFlipX(true);
    else if (deltaHor < 0.0f)
        _renderer->SetFlipX(false);
}

void PlayerControl::BeStunned() {
    usingMagnetism = false;
    // Clinging turns gravity off, so it has to be given back here or a stunned robot would hang on
    // the metal.
    _body->SetGravityScale(gScale);
    SetMagnetTint(false);
}

bool PlayerControl::CanCling() const {
    return onGround && gotMagneticBoots && PastJumpWindow() && onMetal;
}

void PlayerControl::ClingToMetal() {
    // Gravity would drag the robot down walls and off ceilings; the force along its own down holds
    // it to the surface instead.
    _body->SetGravityScale(0.0f);
    _body->AddRelativeForce({0.0f, -magneticForce});
    // Unsteered, the robot stands still on metal of any orientation.
    _body->SetVelocity(AlongAngle(_body->Rotation(), deltaHor));
    // The magnet time runs down only while clinging to metal that is not level.
    usingMagnetism = !onLevelGround;
    SetMagnetTint(usingMagnetism);
}

void PlayerControl::MoveNormally() {
    SetMagnetTint(false);
    usingMagnetism = false;
    _body->SetGravityScale(gScale);
    if (onGround)
        RollAlongGround();
    else
        SteerInAir();
}

void PlayerControl::RollAlongGround() {
    // Unsteered, the velocity is left to friction and gravity, so the robot coasts here where on
    // metal it would stop.
    if (!PastJumpWindow() || deltaHor == 0.0f) return;
    const float a = engine::MathUtil::FmodKeepSign(_body->Rotation(), 360.0f);
    const float e = std::fabs(a);
    // A tilt of 40 degrees still lets the robot drive on ordinary ground, but on a mirror, with
    // its limit of 35, it is left to slide.
    const bool holds = onMirror ? WithinSlope(e, kMirrorSlopeLimit) : WithinSlope(e, kSlopeLimit);
    if (holds) _body->SetVelocity(AlongAngle(a, deltaHor));
}

void PlayerControl::SteerInAir() {
    const float vx = _body->Velocity().x;
    // The force stops once the robot already moves at speed in that direction. Steering against
    // the motion still works at any velocity, so a fast robot can brake.
    const bool right = deltaHor > 0.0f && !inhibitRight && vx < speed;
    const bool left = deltaHor < 0.0f && !inhibitLeft && vx > -speed;
    if (right || left) _body->AddForce({deltaHor * kAirForceFactor, 0.0f});
}

void PlayerControl::TurnForLanding() {
    float t = 0.0f;
    const engine::CastHit h = objectRobotWillLandOn(t);
    const bool metal = h.HasTag("metal");
    // A cast that starts inside a surface without moving (at rest, or hidden on the floor) has no
    // normal: nothing to turn to.
    const bool facing = h.normal != Vec2{};
    if (facing && (metal || h.HasTag("mirror") || h.HasTag("landable"))) {
        const float g = Utilities::VectorToAngle(h.normal);
        // Metal is faced at any angle, so the robot can land on walls and ceilings. Other surfaces
        // are faced only when their normal is within 70 degrees of straight up.
        if (g > 360.0f - kLandingWindow || g < kLandingWindow || metal) {
            const float dt = GetTime().fixedDeltaTime;
            const float r = _body->Rotation();
            _body->SetRotation(
                h.distance > kNearSurface
                    ? engine::MathUtil::SpringTowardsAngle(r, g, rotationalVelocity, t - kSmoothingOffset, dt)
                    : g);
            // Locked for the last 0.1 s so that the impact does not spin the robot out of its
            // landing pose.
            if (t < kFreezeBeforeImpact) _body->SetFixedRotation(true);
        }
    }
    // The landing trigger is set here only while the jump clip is still playing.
    if (t < kLandingTriggerBeforeImpact && robotAnimation && robotAnimation->CurrentClipName(0) == kJumpClip)
        robotAnimation->SetTrigger("getReadyToLandTrigger");
}

// Steps a circle the robot's size along the ballistic path, one cast per physics step of flight. The
// path bends with the acceleration the body really has, so the impact is foreseen in time to turn.
engine::CastHit PlayerControl::objectRobotWillLandOn(float& timeToImpact) const {
    const float dt = GetTime().fixedDeltaTime;
    auto& physics = GetWorld().System<engine::Physics2D>();
    const Vec2 gravity = _body->GravityAcceleration();
    Vec2 v = _body->Velocity();
    Vec2 p0 = _body->Position();
    Vec2 p1 = p0 + v * dt;
    // Time is added after each cast, the successful one included: with a step of 0.02 s, a hit on
    // the third cast gives 0.08 s. Without a hit the result is empty and the time has reached
    // orientationLookAhead.
    float t = 0.02f;
    engine::CastHit h;
    do {
        const Vec2 travel = p1 - p0;
        h = physics.CircleCast(p0, kLandingRadius, travel.Normalized(), travel.Length(), Mask());
        v += gravity * dt;
        const Vec2 p2 = p1 + v * dt;
        t += dt;
        p0 = p1;
        p1 = p2;
    } while (t < orientationLookAhead && !h);
    timeToImpact = t;
    return h;
}

void PlayerControl::OnContactBegin(const engine::Contact& contact) {
    if (!_body) return;
    if (robotAnimation) robotAnimation->SetTrigger("getReadyToLandTrigger");
    const int layer = contact.otherObject->Layer();
    if (layer == engine::Layers::NameToLayer("Platforms")) {
        OnPlatformContact(contact);
    } else if (layer == engine::Layers::NameToLayer("Shootables")) {
        // Replaces the velocity outright, so the robot is thrown off at 20 units a second however
        // it arrived.
        _body->SetVelocity(contact.normal * kShootableBounce);
        Play(landOnNonMetal);
    }
}

void PlayerControl::OnPlatformContact(const engine::Contact& contact) {
    const engine::SceneObject& other = *contact.otherObject;
    // No ground under the feet means the contact was made with some other side. This is asked
    // before the bounce changes the velocity.
    const bool sideways = !WhatIsRobotSittingOn();
    // Touched with its side or top: bounce off.
    if (sideways) _body->SetVelocity(contact.normal * kPlatformBounce);
    if (other.CompareTag("metal")) {
        Play(landOnMetal);
    } else if (other.CompareTag("landable")) {
        Play(landOnNonMetal);
        if (!sideways) return;
        // The normal points away from the surface, so a positive x means a wall on the left. Above
        // 0.8 the normal is within about 37 degrees of horizontal; shallower surfaces do not block
        // steering.
        if (contact.normal.x > kWallNormal)
            RestartInhibit(inhibitLeftRoutine, true);
        else if (contact.normal.x < -kWallNormal)
            RestartInhibit(inhibitRightRoutine, false);
    } else if (other.CompareTag("mirror")) {
        Play(landOnMirror);
        if (!sideways) return;
        if (contact.normal.x > 0.0f)
            StartSequence(InhibitLeft());
        else
            StartSequence(InhibitRight());
    }
}

void PlayerControl::RestartInhibit(engine::SequenceHandle& routine, bool left) {
    // The earlier sequence would otherwise clear the flag too soon: with touches at 0 and 0.2 s,
    // steering would come back at 0.3 s, not at 0.5 s.
    StopSequence(routine);
    routine = StartSequence(left ? InhibitLeft() : InhibitRight());
}

void PlayerControl::OnContactStay(const engine::Contact& contact) {
    if (!_body) return;
    if (robotAnimation) robotAnimation->SetTrigger("getReadyToLandTrigger");
    // Right after a jump the robot may still be touching the platform, and a bounce now would
    // replace the jump's velocity.
    if (!PastJumpWindow() || contact.otherObject->Layer() != engine::Layers::NameToLayer("Platforms")) return;
    const engine::CastHit s = WhatIsRobotSittingOn();
    if (!s) {
        _body->SetVelocity(contact.normal * kPlatformBounce);
        return;
    }
    if (!s.HasTag("landable")) return;
    // Brought into the range 0 to 360, so that -90 is tested as 270.
    float a = engine::MathUtil::FmodKeepSign(_body->Rotation(), 360.0f);
    if (a < 0.0f) a += 360.0f;
    const bool onItsSide = (a > 80.0f && a < 100.0f) || (a > 260.0f && a < 280.0f);
    if (!onItsSide) return;
    // Kick a robot that landed sideways on a wall out of the corner.
    auto& physics = GetWorld().System<engine::Physics2D>();
    const Vec2 origin = _body->Position();
    // At 90 degrees the robot's feet are against a wall on the right and its left side faces the
    // floor, so a hit on that side sends it up and to the left, away from the wall. At 270 degrees
    // everything is mirrored.
    if (physics.Raycast(origin, Utilities::RotVector({-1.0f, 0.0f}, a), sideProximity, Mask()))
        _body->SetVelocity({-kPlatformBounce, kPlatformBounce});
    else if (physics.Raycast(origin, Utilities::RotVector({1.0f, 0.0f}, a), sideProximity, Mask()))
        _body->SetVelocity({kPlatformBounce, kPlatformBounce});
}

engine::Sequence PlayerControl::InhibitLeft() {
    inhibitLeft = true;
    // Long enough for the bounce to carry the robot clear before steering can push it back to the
    // wall.
    co_await engine::WaitSeconds{kInhibitTime};
    inhibitLeft = false;
}

engine::Sequence PlayerControl::InhibitRight() {
    inhibitRight = true;
    co_await engine::WaitSeconds{kInhibitTime};
    inhibitRight = false;
}

bool PlayerControl::Hidden() const {
    // A robot without a renderer counts as shown.
    return _renderer && !_renderer->Enabled();
}

uint32_t PlayerControl::Mask() const {
    return static_cast<uint32_t>(platformLayers);
}

float PlayerControl::Now() const {
    return GetTime().Now();
}

bool PlayerControl::PastJumpWindow() const {
    return Now() > timeOfLastJump + kAfterJumpWindow;
}

void PlayerControl::SetMagnetTint(bool clingingToSlope) {
    // Red tells the player that the magnet is holding the robot on a slope, wall or ceiling; white
    // covers every other state.
    if (magnetImage) magnetImage->SetColor(clingingToSlope ? engine::Color::Red() : engine::Color::White());
}

void PlayerControl::Play(const engine::Ref<engine::SoundSource>& sound) {
    // Sounds are optional: an unset reference is skipped here and in Stop.
    if (sound) sound->Play();
}

void PlayerControl::Stop(const engine::Ref<engine::SoundSource>& sound) {
    if (sound) sound->Stop();
}

} // namespace game
