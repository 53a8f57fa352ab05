#pragma once
// The scorpion: crawls along floors, walls and ceilings by its move program and shoots bolts at the
// player robot, on its own whenever the robot is near, in its cone and in sight, or where its program
// says. Its animation drives shooting and dying: the component raises flags, and the hooks on the
// animation's states fire the bolt, end the stun, play the sounds and finally blow the enemy up. The
// program runs only while the animation plays "idle" or "walk".
//
// The cockroach and the slug are kinds of it: each runs the scorpion's start-up, then its own values.
// It faces by its world scale (left above 0) rather than by mirroring its sprite.

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/data/Template.h"
#include "game/common/EnemyTypes.h"
#include "game/enemies/ExceptionZones.h"
#include "game/enemies/WalkingEnemyMotion.h"
#include "game/enemies/WalkingProgramHost.h"
#include "game/enemies/WalkingProgramRunner.h"
#include "game/level/ShootableItem.h"

#include <cstdint>
#include <string_view>

namespace engine {
class AnimationController;
class Body2D;
class SoundSource;
} // namespace engine

namespace game {

class PlayerControl;

class EnemyScorpion : public ShootableItem, public WalkingProgramHost {
public:
    static constexpr float gScale = WalkingEnemyMotion::gScale;
    static constexpr float orientationLookAhead = WalkingEnemyMotion::orientationLookAhead;
    // Nothing is fired on its own this long after the enemy starts.
    static constexpr float firstShotDelay = 3.0f;
    // After a hit, or a touch of the player robot, it faces the robot from the first to the second.
    static constexpr float faceAfterHitFrom = 1.5f;
    static constexpr float faceAfterHitUntil = 15.0f;
    static constexpr float projectileSpeed = 40.0f;

    // A kind's values for one difficulty level.
    struct DifficultyRow {
        int health;
        float firingInterval;
        float gunSensorRange;
    };

    EnemyScorpion() : EnemyScorpion(EnemyTypes::scorpion) {}

    void BeforeFirstFrame() override;
    void PhysicsStep() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& ops) override;

    void ItemShot(engine::Vec2 bulletVelocity) override;
    void ItemShotByEnemy(engine::Vec2 bulletVelocity) override;
    // One bolt, at the player robot or, for a programmed shot, at fireAngle; nothing when an automatic
    // shot finds the robot out of the cone. Called by the ScorpionFinishedShot hook.
    void ScorpionFires();
    // The explosion, a piece of debris and the enemy's removal; called by the ScorpionDie hook at the end
    // of the death animation.
    void CreateShotObject();
    // Starts the death animation without counting a kill.
    void SelfDestruct();

    void tryJump() override;
    void pressingLeft() override;
    void pressingRight() override;

    const ProgramState& Program() const { return runner_.State(); }
    ProgramState& Program() { return runner_.State(); }
    ExceptionZones& Zones() { return zones_; }
    const WalkingEnemyMotion& Motion() const { return motion_; }
    bool FacesLeft() const;

    // Scene data.
    engine::Ref<engine::SceneObject> parentForProjectiles;
    engine::AssetRef<engine::Template> bulletTemplate;
    engine::AssetRef<engine::Template> shotEnemyRobotTemplate;
    engine::AssetRef<engine::Template> explosionTemplate;
    engine::Ref<engine::SoundSource> scorpionWalking;
    engine::Ref<engine::SoundSource> bulletFiring;
    engine::Ref<engine::SoundSource> hit;
    engine::Ref<PlayerControl> _player;
    engine::Vec2 com;
    // Restored by the programmed platforms that carry the enemy.
    engine::Vec3 enemyScale{1.0f, 1.0f, 1.0f};

    // Set by the code; the kinds change some after the scorpion's start-up.
    int thisEnemyType;
    int enemyRobotHealth = 9;
    float gunSensorRange = 47.0f;
    float firingInterval = 0.75f;
    float aimWidth = 55.0f;
    engine::Vec2 aimFocus{-1.0f, 0.55f};
    engine::Vec2 aimFocusWhenFlipped{1.0f, 0.55f};
    engine::Vec3 positionOfMuzzel{-0.5f, 1.7f, 0.0f};
    engine::Vec3 positionOfMuzzelWhenFlipped{0.5f, 1.7f, 0.0f};
    engine::Vec3 scaleWhenNotFlipped{1.0f, 1.0f, 1.0f};
    engine::Vec3 scaleWhenFlipped{-1.0f, 1.0f, 1.0f};
    float recoilWhenHit = 20.0f;
    float stunDuration = 2.0f;
    bool gotMagneticBoots = true;
    float magneticForce = 1000.0f;
    float groundProxity = 2.6f;
    int platformLayers = 512;
    int platformLayer = 0;
    bool programmedFire = false;
    engine::Vec2 offsetFromPlayer;
    engine::Vec2 offsetFromPlayerWhenFlipped;
    engine::Vec2 rotatedAimFocus;
    engine::Vec2 rotatedAimFocusWhenFlipped;
    float timeOfNextShot = 0.0f;
    float timeWhenLastHit = 0.0f;
    float robotStunnedUntil = 0.0f;
    engine::Ref<engine::Body2D> _body;
    engine::Ref<engine::AnimationController> animation;

protected:
    enum class HitResult { none, hurt, killed };

    explicit EnemyScorpion(EnemyTypes kind);

    // The level read from the enemy host at start.
    int DifficultyLevel() const { return difficultyLevel_; }
    void ApplyDifficulty(const DifficultyRow& row);
    float Now() const;
    // One health point less; the fatal hit counts the kill and starts the death animation.
    HitResult LoseHealthPoint();
    // "respondToHit", the stun and the push along the shot.
    void Stun(engine::Vec2 bulletVelocity);
    bool Dead() const { return enemyRobotHealth <= 0; }
    // The animation's parameters; without an animation nothing is set and everything reads unset.
    void SetFlag(std::string_view name, bool value);
    bool Flagged(std::string_view name) const;
    bool PlaysClip(std::string_view clip) const;

private:
    // The walking runner's view of the enemy.
    engine::Vec2 BodyPosition() const override;
    float BodyRotation() const override;
    bool OnGround() const override { return motion_.onGround; }
    void FireStep() override;
    void FireStepLoaded() override { programmedFire = true; }
    bool HoldMoveStep() const override;
    bool OscillationTripped() const override { return motion_.guard.Tripped(); }
    void DestructByProgram() override;

    engine::Vec2 Position() const;
    void CheckSceneData();
    bool Stunned() const { return Now() < robotStunnedUntil; }

    bool RunProgram();
    void RefreshGeometry();
    bool ProgramRuns() const;
    void CheckGun();
    bool AimedAtPlayer() const;
    engine::Vec2 FacingMuzzle() const;
    engine::Vec2 FacingOffset() const;
    void ShowWalking();

    void UpdatePosition();
    void Face();
    void FaceSide(bool right);

    void StartDeath();
    uint32_t Mask() const { return static_cast<uint32_t>(platformLayers); }

    WalkingProgramRunner runner_;
    ExceptionZones zones_;
    WalkingEnemyMotion motion_;
    // The kind's own enemy type, which an out-of-range thisEnemyType from the scene data falls back to.
    EnemyTypes kind_;
    int difficultyLevel_ = 1;
    bool destroyed_ = false;
};

} // namespace game
