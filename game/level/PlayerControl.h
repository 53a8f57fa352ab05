#pragma once
// The player robot's motion: rolls along floors, walls and ceilings at any slope it can hold, is pushed
// off walls it hits in the air, jumps along its own up (superjumps while in stock), clings to metal while
// the magnet lasts, and turns in the air to land square on the surface it is about to hit.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/physics/CastHit.h"
#include "engine/physics/SurfaceMaterial.h"

#include <cstdint>

namespace engine {
class AnimationController;
class SoundSource;
class Body2D;
class Image;
class SpriteRenderer;
} // namespace engine

namespace game {

class SceneController;

class PlayerControl final : public engine::Component {
public:
    static constexpr float speed = 18.0f;
    static constexpr float magneticForce = 1000.0f;
    static constexpr float gScale = 9.81f;
    static constexpr float orientationLookAhead = 0.35f;

    void BeforeFirstFrame() override;
    void PhysicsStep() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactStay(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& ops) override;

    void pressingLeft();
    void pressingRight();
    void TriggerJump();
    // The ground under the robot: the centre ray's hit, else the left one's, else the right one's.
    engine::CastHit WhatIsRobotSittingOn() const;

    bool jumpTriggered = false;
    engine::Ref<engine::Image> magnetImage;
    engine::AssetRef<engine::SurfaceMaterial> zarboLowFriction;
    engine::AssetRef<engine::SurfaceMaterial> zarboHighFriction;
    engine::Ref<SceneController> sceneControl;
    engine::Ref<engine::Body2D> _body;
    engine::Ref<engine::SpriteRenderer> _renderer;
    bool situationFoundHidden = false; // the last situation was found while the sprite was hidden
    bool onGround = false;
    bool onMetal = false;
    bool onMirror = false;
    bool onLevelGround = false;
    bool gotMagneticBoots = false;
    int superjumps = 0;
    bool gotSpeedyBoots = false;
    bool usingMagnetism = false;
    engine::Vec2 com;
    float directionFromOnScreen = 0.0f;
    bool leftPressed = false;
    bool rightPressed = false;
    float deltaHor = 0.0f;
    float timeOfLastJump = 0.0f;
    float robotStunnedUntil = 0.0f;
    float rotationalVelocity = 0.0f;
    engine::Ref<engine::SoundSource> landOnMetal;
    engine::Ref<engine::SoundSource> landOnNonMetal;
    engine::Ref<engine::SoundSource> landOnMirror;
    engine::Ref<engine::SoundSource> zarboMoving;
    engine::Ref<engine::SoundSource> zarboFiring;
    engine::Ref<engine::SoundSource> zarboJumps;
    engine::Ref<engine::SoundSource> zarboHurt;
    engine::Ref<engine::AnimationController> robotAnimation;
    float groundProxity = 1.7f;
    float sideProximity = 1.5f;
    int platformLayers = 512;
    float speedLimiter = 1.0f;
    bool inhibitLeft = false;
    bool inhibitRight = false;
    engine::SequenceHandle inhibitLeftRoutine;
    engine::SequenceHandle inhibitRightRoutine;

private:
    void Steer(float step, bool& pressed);
    bool Hidden() const;
    float Now() const;
    uint32_t Mask() const;
    bool PastJumpWindow() const;
    engine::CastHit GroundRay(engine::Vec2 sideOffset) const;

    void tryJump();
    void DetermineSituation();
    void UpdateMovingSound();
    void ChooseSteeringAndFriction(float direction);
    void FaceSteering();
    void BeStunned();
    bool CanCling() const;
    void ClingToMetal();
    void MoveNormally();
    void RollAlongGround();
    void SteerInAir();
    void TurnForLanding();
    engine::CastHit objectRobotWillLandOn(float& timeToImpact) const;

    void OnPlatformContact(const engine::Contact& contact);
    void RestartInhibit(engine::SequenceHandle& routine, bool left);
    engine::Sequence InhibitLeft();
    engine::Sequence InhibitRight();

    void SetMagnetTint(bool clingingToSlope);
    static void Play(const engine::Ref<engine::SoundSource>& sound);
    static void Stop(const engine::Ref<engine::SoundSource>& sound);
};

} // namespace game
