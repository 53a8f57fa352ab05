#pragma once
// How the walking enemies (the enemy robot and the scorpion family) roll along floors, walls and ceilings:
// an earlier variant of the player robot's motion. Gravity scale 9.8, a drive of the program's speed with
// no boost, air control up to that speed, one ground ray along its own down, clinging to metal with
// magnetic boots, ground drive only within 70 degrees of upright, and a look-ahead of growing rays that
// turns it for landing. Each kind gives its own ray length, clinging force and boots; the owner runs the
// steps of its position update in order and faces itself between them.

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/physics/CastHit.h"
#include "game/enemies/OscillationGuard.h"

#include <cstdint>
#include <optional>

namespace engine {
class Body2D;
class Physics2D;
} // namespace engine

namespace game {

class WalkingEnemyMotion {
public:
    static constexpr float gScale = 9.8f;
    static constexpr float orientationLookAhead = 0.35f;

    // The body it moves and the physics it probes, before the first step.
    void Attach(engine::Body2D& body, engine::Physics2D& physics);
    bool Attached() const { return static_cast<bool>(body_); }

    // A steering call of the program; ten in a row reach full speed, and a reversal starts from standstill.
    void Steer(bool right);
    // Only on the ground and slower than 30: along its own up.
    void tryJump(float now);

    // The steps of the position update, in this order:
    // 1. The ground under its wheels: a ray of `length` along its own down.
    void ProbeGround(float length, uint32_t mask);
    // 2. Unsteered since the last update, the drive and the oscillation guard drop to 0; deltaHor is set.
    void ReadSteering(float speed);
    // 4. While stunned it falls freely.
    void BeStunned();
    // 5. Clings to metal that is not level ground, with the force toward the surface; the drive's speed.
    bool CanCling(bool gotMagneticBoots, float now) const;
    float ClingToMetal(float force);
    // 6. Drives on the ground or steers in the air: the drive's speed (0 in the air), or nothing when it
    //    did not drive (just after a jump, or standing more than 70 degrees from upright).
    std::optional<float> MoveNormally(float now, float speed);
    // 7. In the air: turns toward the surface it will land on, if it lands on a tagged one.
    void TurnForLanding(uint32_t mask, float stepSeconds);

    float directionFromOnScreen = 0.0f;
    bool leftPressed = false;
    bool rightPressed = false;
    float deltaHor = 0.0f;
    float xaxis = 0.0f;
    float yaxis = 0.0f;
    bool onGround = false;
    bool onMetal = false;
    bool onLevelGround = false;
    bool usingMagnetism = false;
    float timeOfLastJump = 0.0f;
    float rotationalVelocity = 0.0f;
    int superjumps = 0;
    OscillationGuard guard;

    template <class V> void Fields(V& v) {
        guard.Fields(v);
        v.Field("directionFromOnScreen", directionFromOnScreen);
        v.Field("leftPressed", leftPressed);
        v.Field("rightPressed", rightPressed);
        v.Field("deltaHor", deltaHor);
        v.Field("xaxis", xaxis);
        v.Field("yaxis", yaxis);
        v.Field("onGround", onGround);
        v.Field("onMetal", onMetal);
        v.Field("onLevelGround", onLevelGround);
        v.Field("usingMagnetism", usingMagnetism);
        v.Field("timeOfLastJump", timeOfLastJump);
        v.Field("rotationalVelocity", rotationalVelocity);
        v.Field("superjumps", superjumps);
    }

private:
    std::optional<float> RollAlongGround();
    void SteerInAir(float speed);
    // Rays of growing length from where it is, along a velocity bent by the body's real gravity.
    engine::CastHit objectRobotWillLandOn(uint32_t mask, float& timeToImpact) const;

    engine::Ref<engine::Body2D> body_;
    engine::Physics2D* physics_ = nullptr;
    // The probed surface's normal, toward which a clinging enemy is pulled.
    engine::Vec2 groundNormal_;
};

} // namespace game
