#pragma once
// The walking flame-thrower robot. Its program walks it along floors, walls and ceilings, jumps it and
// fires it; on its own it burns the player robot whenever that is near and in front of it. It clings to
// metal when it has magnetic boots. Hits stun it and push it back; its last health point makes it
// explode into debris and counts a kill.
//
// Its motion is an earlier variant of the player robot's: gravity scale 9.8, drive of speed (no boost),
// air control up to speed, one ground ray along its own down, ground drive only while it stands within 70
// degrees of upright, a look-ahead of growing rays, and no sounds or animation for rolling and jumping.

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/data/Template.h"
#include "game/enemies/ExceptionZones.h"
#include "game/enemies/WalkingEnemyMotion.h"
#include "game/enemies/WalkingProgramHost.h"
#include "game/enemies/WalkingProgramRunner.h"
#include "game/level/ShootableItem.h"

#include <cstdint>

namespace engine {
class AnimationController;
class SoundSource;
class Body2D;
class SpriteRenderer;
} // namespace engine

namespace game {

class PlayerControl;

class EnemyRobot final : public ShootableItem, public WalkingProgramHost {
public:
    static constexpr float magneticForce = 1000.0f;
    static constexpr float gScale = WalkingEnemyMotion::gScale;
    static constexpr float orientationLookAhead = WalkingEnemyMotion::orientationLookAhead;
    // The program is paused this long after every hit.
    static constexpr float stunTime = 2.0f;
    // Nothing is fired this long after the robot starts.
    static constexpr float firstShotDelay = 5.0f;
    // After bumping into the player robot, the robot faces it from the first to the second of these.
    static constexpr float faceBumperFrom = 1.5f;
    static constexpr float faceBumperUntil = 15.0f;

    EnemyRobot();

    void BeforeFirstFrame() override;
    void PhysicsStep() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& ops) override;

    void ItemShot(engine::Vec2 bulletVelocity) override;
    void ItemShotByEnemy(engine::Vec2 bulletVelocity) override;
    // Explodes and disappears without counting a kill.
    void SelfDestruct();

    void tryJump() override;
    void pressingLeft() override;
    void pressingRight() override;

    const ProgramState& Program() const { return runner_.State(); }
    ProgramState& Program() { return runner_.State(); }
    ExceptionZones& Zones() { return zones_; }
    const WalkingEnemyMotion& Motion() const { return motion_; }

    // Scene data.
    engine::Ref<engine::SoundSource> hit;
    engine::AssetRef<engine::Template> flameThrower;
    engine::AssetRef<engine::Template> shotEnemyRobotTemplate;
    engine::AssetRef<engine::Template> explosionTemplate;
    engine::Ref<PlayerControl> _player;
    bool gotMagneticBoots = false;
    engine::Vec2 com;

    // Set by the code.
    int platformLayers = 512;
    float groundProxity = 1.9f;
    float recoilWhenHit = 20.0f;
    int thisEnemyType = 3;
    int enemyRobotHealth = 10;
    float gunSensorRange = 15.0f;
    float aimWidth = 90.0f;
    float firingInterval = 6.0f;
    engine::Vec2 aimFocus{1.0f, 0.0f};
    engine::Vec2 aimFocusWhenFlipped{-1.0f, 0.0f};
    engine::Vec2 rotatedAimFocus;
    engine::Vec2 rotatedAimFocusWhenFlipped;
    engine::Vec2 offsetFromPlayer;
    float timeOfNextShot = 0.0f;
    float timeWhenLastHit = 0.0f;
    float robotStunnedUntil = 0.0f;
    engine::Ref<engine::SceneObject> flames;
    engine::Ref<engine::Body2D> _body;
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<engine::AnimationController> robotAnimation;

private:
    // The walking runner's view of the robot.
    engine::Vec2 BodyPosition() const override;
    float BodyRotation() const override;
    bool OnGround() const override { return motion_.onGround; }
    void FireStep() override { Fire(); }
    bool OscillationTripped() const override { return motion_.guard.Tripped(); }
    void DestructByProgram() override;

    float Now() const;
    engine::Vec2 Position() const;
    float RotationZ() const;
    bool Stunned() const { return Now() < robotStunnedUntil; }
    void ApplyDifficulty();

    bool RunStepAfterGunCheck();
    void CheckGun();
    bool Aimed() const;
    void Fire();

    void UpdatePosition();
    void Face();
    void SetSpeedParameter(float value);

    void Recoil(engine::Vec2 bulletVelocity);
    void Explode(engine::Vec2 bulletVelocity);
    uint32_t Mask() const { return static_cast<uint32_t>(platformLayers); }

    WalkingProgramRunner runner_;
    ExceptionZones zones_;
    WalkingEnemyMotion motion_;
    bool destroyed_ = false;
};

} // namespace game
