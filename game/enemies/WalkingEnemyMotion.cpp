/*
 * Drives a walking enemy's physics body over ground, metal walls and through the air. Steer and
 * tryJump take requests, and UpdatePosition turns them into velocity, force and rotation: it
 * probes the ground, consumes the steering, then drives and, when airborne, turns for landing. The
 * order matters, as driving relies on the ground flags and deltaHor set just before. Attach has to
 * come first, because the update uses the body and physics unchecked.
 */
#include "game/enemies/WalkingEnemyMotion.h"

#include "engine/core/MathUtil.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Physics2D.h"
#include "game/common/Utilities.h"

#include <cmath>

namespace game {

namespace {
constexpr float kSteeringStep = 0.1f;
constexpr float kAirForceFactor = 40.0f;
constexpr float kJumpSpeed = 50.0f;
constexpr float kSuperjumpSpeed = 75.0f;
constexpr float kMaxJumpingSpeed = 30.0f;
// Just after a jump the ground ray can still hit; during this time neither clinging nor rolling
// may overwrite the jump velocity.
constexpr float kAfterJumpWindow = 0.1f;
constexpr float kLevelGroundLimit = 15.0f;
constexpr float kDriveWindow = 70.0f;
constexpr float kLandingWindow = 70.0f;
constexpr float kSmoothingOffset = 0.16f;
constexpr float kNearSurface = 3.0f;
constexpr float kLookAheadStep = 0.02f;

// Maps into 0 up to but not including 360, so -10 becomes 350. The extra test catches a tiny
// negative input that rounds to 360 itself.
float Degrees360(float degrees) {
    const float z = engine::MathUtil::Repeat(degrees, 360.0f);
    return z >= 360.0f ? 0.0f : z;
}

// Follows the body's rotation, so an enemy on a wall probes into the wall and not toward the
// floor.
engine::Vec2 OwnDown(const engine::Body2D& body) {
    return Utilities::RotVector({0.0f, -1.0f}, body.Rotation());
}
} // namespace

void WalkingEnemyMotion::Attach(engine::Body2D& body, engine::Physics2D& physics) {
    body_ = &body;
    physics_ = &physics;
}

// Adds a tenth per call, so full drive from rest takes about ten calls. Reversing drops the old
// drive first: from 0.6 to the right, one call to the left gives -0.1 and not 0.5.
void WalkingEnemyMotion::Steer(bool right) {
    bool& pressed = right ? rightPressed : leftPressed;
    const float step = right ? kSteeringStep : -kSteeringStep;
    pressed = true;
    if (directionFromOnScreen * step < 0.0f) directionFromOnScreen = 0.0f;
    directionFromOnScreen = engine::MathUtil::Clamp(directionFromOnScreen + step, -1.0f, 1.0f);
    guard.Steered(right);
}

bool WalkingEnemyMotion::tryJump(float now) {
    // Uses the ground flag of the last probe; a speed of exactly 30 already refuses the jump.
    if (!body_ || !onGround || !(body_->Speed() < kMaxJumpingSpeed)) return false;
    timeOfLastJump = now;
    float j = kJumpSpeed;
    if (superjumps > 0) {
        --superjumps;
        j = kSuperjumpSpeed;
    }
    // Added along the body's own up, so the present motion is kept and a jump from a wall leads
    // away from it.
    body_->SetVelocity(body_->Velocity() + Utilities::RotVector({0.0f, j}, body_->Rotation()));
    return true;
}

std::optional<float> WalkingEnemyMotion::UpdatePosition(const Build& build, const Moment& moment,
                                                        const std::function<void()>& face) {
    // 1. The ground under its wheels, along its own down.
    ProbeGround(build.groundRay, build.platformMask);
    // 2. Unsteered since the last update, the drive and the oscillation guard drop to 0.
    ReadSteering(moment.speed);
    // 3. The kind's own facing.
    face();
    // 4. to 6. Falling while stunned, clinging to metal that is not level ground, or driving on the ground
    // and steering in the air.
    const std::optional<float> driven = Drive(build, moment);
    // 7. In the air it turns toward a tagged surface it will land on.
    if (!onGround) TurnForLanding(build, moment.stepSeconds);
    // Holds the speed driven along the surface, 0 in the air, or nothing when this update left the
    // drive alone, as while stunned.
    return driven;
}

// Stun is tested first, so a stunned enemy neither clings nor steers.
std::optional<float> WalkingEnemyMotion::Drive(const Build& build, const Moment& moment) {
    if (moment.stunned) {
        BeStunned(build.gravityScale);
        return std::nullopt;
    }
    if (CanCling(build.gotMagneticBoots, moment.now)) return ClingToMetal(build.magneticForce);
    return MoveNormally(build, moment.now, moment.speed);
}

engine::CastHit WalkingEnemyMotion::ProbeGround(float length, uint32_t mask) {
    const engine::CastHit h = physics_->Raycast(body_->Position(), OwnDown(*body_), length, mask);
    onGround = static_cast<bool>(h);
    onMetal = h.HasTag("metal");
    // Zeroed on a miss, so no normal of an earlier surface lingers.
    groundNormal_ = h ? h.normal : engine::Vec2{};
    const float a = Utilities::VectorToAngle(h.normal);
    // A normal at 350 or 10 degrees is level; one at exactly 15 or 345 is not.
    onLevelGround = onGround && (a > 360.0f - kLevelGroundLimit || a < kLevelGroundLimit);
    return h;
}

void WalkingEnemyMotion::ReadSteering(float speed) {
    if (!leftPressed && !rightPressed) {
        guard.Reset();
        directionFromOnScreen = 0.0f;
    }
    // The presses are consumed here, so Steer has to be called again before each update to keep
    // the drive.
    leftPressed = false;
    rightPressed = false;
    deltaHor = directionFromOnScreen * speed;
}

void WalkingEnemyMotion::BeStunned(float gravityScale) {
    usingMagnetism = false;
    // Clinging sets gravity to 0, so it must be restored here or a stunned enemy would not fall.
    body_->SetGravityScale(gravityScale);
}

bool WalkingEnemyMotion::CanCling(bool gotMagneticBoots, float now) const {
    return onGround && !onLevelGround && gotMagneticBoots && now > timeOfLastJump + kAfterJumpWindow &&
           onMetal;
}

// The force presses the body against the surface while the velocity is set outright along its
// rotation: a deltaHor of 6 at 90 degrees gives (0, 6) and returns 6. Gravity is off, as it would
// otherwise pull the enemy down the wall.
float WalkingEnemyMotion::ClingToMetal(float force) {
    body_->SetGravityScale(0.0f);
    body_->AddForce(-groundNormal_.Normalized() * force);
    usingMagnetism = true;
    const float r = body_->Rotation() * engine::kRadiansPerDegree;
    xaxis = std::cos(r) * deltaHor;
    yaxis = std::sin(r) * deltaHor;
    body_->SetVelocity({xaxis, yaxis});
    return engine::Vec2{xaxis, yaxis}.Length();
}

std::optional<float> WalkingEnemyMotion::MoveNormally(const Build& build, float now, float speed) {
    usingMagnetism = false;
    body_->SetGravityScale(build.gravityScale);
    if (!onGround) {
        SteerInAir(speed);
        return 0.0f;
    }
    if (now > timeOfLastJump + kAfterJumpWindow) return RollAlongGround(build.stopsWhenStill);
    return std::nullopt;
}

std::optional<float> WalkingEnemyMotion::RollAlongGround(bool stopsWhenStill) {
    // Without stopsWhenStill an unsteered enemy keeps its momentum; with it, the horizontal
    // velocity is set to 0 below.
    if (!stopsWhenStill && deltaHor == 0.0f) return std::nullopt;
    // On walls and ceilings only a clinging enemy drives.
    const float r = Degrees360(body_->Rotation());
    // Rotations below 70 or above 290 drive, so 340 passes and 90 does not.
    if (!(r < kDriveWindow || r > 360.0f - kDriveWindow)) return std::nullopt;
    // The vertical part is kept so that falling and slopes still act.
    body_->SetVelocity({deltaHor, body_->Velocity().y});
    return std::fabs(deltaHor);
}

void WalkingEnemyMotion::SteerInAir(float speed) {
    const float vx = body_->Velocity().x;
    // Pushes only while the speed in the steered direction is below the limit; steering against
    // the motion therefore always brakes.
    if ((deltaHor < 0.0f && vx > -speed) || (deltaHor > 0.0f && vx < speed))
        body_->AddForce({deltaHor * kAirForceFactor, 0.0f});
}

// Returns the predicted time to impact and whether the body was turned. Metal is accepted at any
// angle, other tagged surfaces only when their normal is within 70 degrees of upright.
WalkingEnemyMotion::Landing WalkingEnemyMotion::TurnForLanding(const Build& build, float stepSeconds) {
    float t = 0.0f;
    const engine::CastHit h = objectRobotWillLandOn(build.platformMask, t);
    // A surface without a normal gives no direction to turn to.
    if (h.normal == engine::Vec2{}) return {t, false};
    const bool metal = h.HasTag("metal");
    if (!metal && !h.HasTag("mirror") && !h.HasTag("landable")) return {t, false};
    const float g = Utilities::VectorToAngle(h.normal);
    if (!(g > 360.0f - kLandingWindow || g < kLandingWindow || metal)) return {t, false};
    // The smoothing time shrinks as impact nears: 0.5 s ahead it is 0.34.
    const float r = body_->Rotation();
    // Close to the surface it turns at once; the smoothing's least time applies to short look-aheads.
    body_->SetRotation(h.distance > kNearSurface
                           ? engine::MathUtil::SpringTowardsAngle(r, g, rotationalVelocity,
                                                                  t - kSmoothingOffset, stepSeconds)
                           : g);
    return {t, true};
}

// Casts ever longer rays from the present position, bending the direction by gravity each round,
// until one hits or the look-ahead is used up. At least one ray is cast, whatever the look-ahead.
engine::CastHit WalkingEnemyMotion::objectRobotWillLandOn(uint32_t mask, float& timeToImpact) const {
    const engine::Vec2 origin = body_->Position();
    const engine::Vec2 acceleration = body_->GravityAcceleration();
    engine::Vec2 v = body_->Velocity();
    float t = kLookAheadStep;
    engine::CastHit h;
    do {
        h = physics_->Raycast(origin, v.Normalized(), t * v.Length(), mask);
        t += kLookAheadStep;
        v += acceleration * t;
    } while (!h && t < orientationLookAhead);
    // Already one step beyond the last ray: a hit by the first ray reports 0.04.
    timeToImpact = t;
    return h;
}

} // namespace game
