#pragma once
// What the dragonflies (with the bat and the wasp) and the tracker share: hovering robots that fly their
// move program with a velocity eased toward the wanted one (their bodies have no gravity), face by the
// sign of their world scale, back off from what they bump into, and leave their dying to their animation:
// the last hit counts the kill and sets "beenKilled", and the death state's hook blows them up when the
// state is left.
//
// Their animation decides what they may do: the component reads the current clip's name ("idle",
// "firePosition", "hit", ...) and sets the parameters "getReadyToFire", "respondToHit" and "beenKilled".

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/data/Template.h"
#include "game/enemies/ExceptionZones.h"
#include "game/enemies/ProgramRunner.h"
#include "game/level/ShootableItem.h"

#include <array>
#include <string>

namespace engine {
class AnimationController;
class Body2D;
class SceneObject;
class SoundSource;
class SpriteRenderer;
} // namespace engine

namespace game {

class PlayerControl;

class FlyingRobot : public ShootableItem, public ProgramHost {
public:
    // Health, least time between shots, stun after a hit, range and cone half-width at one difficulty.
    struct DifficultyRow {
        int health;
        float firingInterval;
        float stunDuration;
        float gunSensorRange;
        float aimWidth;
    };
    // youngChild, easy, medium, hard; any other level plays as medium.
    using DifficultyColumn = std::array<DifficultyRow, 4>;

    // A bump into a platform or a shootable sends the robot this far back along the contact, give or
    // take a unit each way, and it counts as there within this radius.
    static constexpr float backOffDistance = 8.0f;
    static constexpr float backOffScatter = 1.0f;
    static constexpr float backOffRadius = 2.5f;

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& ops) override;

    void ItemShot(engine::Vec2 bulletVelocity) override;
    void ItemShotByEnemy(engine::Vec2 bulletVelocity) override;
    // Starts the death animation without counting a kill; the "destruct" step.
    void SelfDestruct();
    // The death state's end: `explosion` and one debris piece where the robot is, and the robot gone.
    void BlowUp(const engine::AssetRef<engine::Template>& explosion);

    ProgramState& Program() { return runner_.State(); }
    const ProgramState& Program() const { return runner_.State(); }
    ExceptionZones& Zones() { return zones_; }
    ProgramActorKind ActorKind() const { return runner_.Profile().kind; }
    bool FacesLeft() const;
    // The muzzle offset of the current facing.
    engine::Vec2 Muzzle() const;

    // Scene data.
    engine::AssetRef<engine::Template> bulletTemplate;
    engine::AssetRef<engine::Template> shotEnemyRobotTemplate;
    engine::AssetRef<engine::Template> explosionTemplate;
    engine::Ref<engine::SoundSource> firing;
    engine::Ref<engine::SoundSource> hit;
    engine::Ref<PlayerControl> _player;

    // Set by the code.
    int thisEnemyType;
    int dragonflyHealth = 9;
    float firingInterval = 0.75f;
    float stunDuration = 0.6f;
    float gunSensorRange = 50.0f;
    float aimWidth = 75.0f;
    float recoilWhenHit;
    float moveSmoothTime;
    engine::Vec2 aimFocus;
    engine::Vec2 aimFocusWhenFlipped;
    engine::Vec3 positionOfMuzzel;
    engine::Vec3 positionOfMuzzelWhenFlipped;
    engine::Vec3 scaleWhenNotFlipped{0.75f, 0.75f, 0.75f};
    engine::Vec3 scaleWhenFlipped{-0.75f, 0.75f, 0.75f};
    int platformLayer = 0;
    float timeOfNextShot = 0.0f;
    engine::Vec2 offsetFromPlayer;
    float xVelocityRateOfChange = 0.0f;
    float yVelocityRateOfChange = 0.0f;
    float robotStunnedUntil = 0.0f;
    engine::Ref<engine::Body2D> _body;
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<engine::AnimationController> robotAnimation;

    // The values that differ between the kinds of flying robot.
    struct KindValues {
        engine::Vec2 aimFocus;
        engine::Vec2 aimFocusWhenFlipped;
        engine::Vec3 positionOfMuzzel;
        engine::Vec3 positionOfMuzzelWhenFlipped;
        float speed;
        float moveSmoothTime;
        float recoilWhenHit;
    };

protected:
    FlyingRobot(ProgramActorKind kind, int enemyType, const KindValues& values);

    // The shared start-up, before the first frame: the difficulty column's row, the exception zones, the
    // first shot's time, body, sprite and animation, and the program cut, with nothing loaded yet.
    void StartFlying(const DifficultyColumn& column);
    // The column's row for the level the robot plays at.
    void ApplyDifficulty(const DifficultyColumn& column);
    void ApplyKindValues(const KindValues& values);

    // Each physics step begins alike: 1. the exception zones, 2. where the destination and the player
    // robot are, and in the "hit" clip the hit taken note of. The current clip, for the rest of the step.
    const std::string& BeginPhysicsStep();
    // The step marked ended gives way to the next.
    void LoadWhenEnded();
    // |offsetFromPlayer| within range, the gun ready and the player robot inside the cone of the facing.
    bool PlayerInSights() const;
    // The velocity eased toward `speed` along the way to the destination (none when there already).
    void EaseVelocityTowardDestination();
    // Face the way the body moves, when it moves the other way.
    void TurnByVelocity();
    void FaceLeft();
    void FaceRight();
    // The player robot's horizontal offset from the robot's centre (0 without a player robot).
    float PlayerDx() const;
    // Obstacles are platforms and shootables; the robot heads away from them along the contact normal.
    bool IsObstacle(const engine::SceneObject& other) const;
    // False when the contact has no normal to back off along.
    bool BackOff(engine::Vec2 normal);

    const std::string& Clip() const;
    void SetTrigger(const char* name);
    void SetBool(const char* name, bool value);
    float Now() const;
    engine::Vec2 Position() const;
    bool Dead() const { return dragonflyHealth <= 0; }

    // A hit that leaves the robot alive: the dragonflies also remember when it came.
    virtual void Wounded() {}
    // Created where the robot takes its last hit.
    virtual const engine::AssetRef<engine::Template>& KillExplosion() const = 0;

    ProgramRunner runner_;
    ExceptionZones zones_;
    // stepDestination less the robot's position, this physics step.
    engine::Vec2 toDestination_;

private:
    void DestructByProgram() override;
    void Stun(engine::Vec2 bulletVelocity);
    void CountKill();

    int difficultyLevel_ = 0;
};

} // namespace game
