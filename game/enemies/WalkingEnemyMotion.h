#pragma once
// How the walking enemies (the enemy robot and the scorpion family) roll along floors, walls and ceilings:
// an earlier variant of the player robot's motion. Gravity scale 9.8, a drive of the program's speed with
// no boost, air control up to that speed, one ground ray along its own down, clinging to metal with
// magnetic boots, ground drive only within 70 degrees of upright, and a look-ahead of growing rays that
// turns it for landing. Each kind gives its own ray length, clinging force and boots, and faces itself.
//
// The demonstration robot rolls the same way under gravity scale 9.81 and puts the pieces together in
// its own order, with its sounds and animation between them.

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/physics/CastHit.h"
#include "game/enemies/OscillationGuard.h"

#include <cstdint>
#include <functional>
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
    // Only on the ground and slower than 30: along its own up. Whether it jumped.
    bool tryJump(float now);

    // What a kind walks with.
    struct Build {
        float groundRay;
        float magneticForce;
        bool gotMagneticBoots;
        uint32_t platformMask;
        float gravityScale = gScale;
        // Unsteered on the ground, an enemy stops; the demonstration robot coasts.
        bool stopsWhenStill = true;
    };
    // Where the enemy is in its physics step.
    struct Moment {
        float now;
        float stepSeconds;
        bool stunned;
        float speed;
    };

    // The position update, after the program in each physics step. The drive's speed when it drove (0 in
    // the air); nothing while stunned, just after a jump, or standing more than 70 degrees from upright.
    std::optional<float> UpdatePosition(const Build& build, const Moment& moment,
                                        const std::function<void()>& face);

    // The pieces of the update, in its order.
    // 1. The ground under its wheels, along its own down; the hit, if any.
    engine::CastHit ProbeGround(float length, uint32_t mask);
    // 2. Unsteered since the last update, the drive and the oscillation guard drop to 0.
    void ReadSteering(float speed);
    // 4. to 6. Falling while stunned, clinging to metal that is not level ground, or driving on the
    // ground and steering in the air; the drive's speed as UpdatePosition gives it.
    std::optional<float> Drive(const Build& build, const Moment& moment);
    // 7. In the air, the turn toward a tagged surface it will land on.
    struct Landing {
        // The look-ahead's time to impact (its longest when nothing is ahead).
        float timeToImpact;
        // Whether the surface ahead is one to land on, so the body was turned toward it.
        bool turned;
    };
    Landing TurnForLanding(const Build& build, float stepSeconds);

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
        MotionFields(v);
    }
    // The fields without the oscillation guard's.
    template <class V> void MotionFields(V& v) {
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
    void BeStunned(float gravityScale);
    bool CanCling(bool gotMagneticBoots, float now) const;
    float ClingToMetal(float force);
    std::optional<float> MoveNormally(const Build& build, float now, float speed);
    std::optional<float> RollAlongGround(bool stopsWhenStill);
    void SteerInAir(float speed);
    // Rays of growing length from where it is, along a velocity bent by the body's real gravity.
    engine::CastHit objectRobotWillLandOn(uint32_t mask, float& timeToImpact) const;

    engine::Ref<engine::Body2D> body_;
    engine::Physics2D* physics_ = nullptr;
    // The probed surface's normal, toward which a clinging enemy is pulled.
    engine::Vec2 groundNormal_;
};

} // namespace game
