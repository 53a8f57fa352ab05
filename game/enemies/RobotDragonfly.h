#pragma once
// The dragonfly: a hovering robot that flies from point to point by its move program, turns toward the
// player robot and fires enemy bolts at it, diagonally downward. In "idle" it flies its program and,
// when it sees the player robot near and in its cone with nothing in between, asks its animation for
// the firing posture; in "firePosition" it hovers where it is heading, faces the player robot and fires
// whenever its interval and cone allow (sight no longer matters); in "hit" it waits for its stun.
//
// The bat (small, slow) and the wasp (large, fast) are kinds of it that differ only in numbers: each
// applies its own difficulty column and values after the dragonfly's start-up.

#include "engine/core/Ref.h"
#include "game/enemies/FlyingRobot.h"

namespace game {

class RobotDragonfly : public FlyingRobot {
public:
    // The player robot's horizontal distance from the centre beyond which the robot turns toward it,
    // while moving after a hit and in the firing posture.
    static constexpr float faceAfterHitBeyond = 2.0f;
    static constexpr float faceWhileFiringBeyond = 4.0f;
    // After a hit the robot faces the player robot from the first to the second of these.
    static constexpr float faceAfterHitFrom = 1.5f;
    static constexpr float faceAfterHitUntil = 6.0f;
    // Below this distance from its destination a hovering robot stops.
    static constexpr float hoverStop = 0.01f;
    static constexpr float pathRadius = 0.75f;
    static constexpr float boltSpeed = 40.0f;

    RobotDragonfly();

    void BeforeFirstFrame() override;
    void PhysicsStep() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;

    // Scene data.
    engine::Ref<engine::SceneObject> parentForProjectiles;

    // Set by the code.
    float bulletRotationOffset = 135.0f;
    int playerPlatformShootableLayers = 0;
    float timeWhenLastHit = 0.0f;

    // What makes a kind: its enemy type, its difficulty column and the values it starts with.
    struct DragonflyKind {
        int enemyType;
        DifficultyColumn column;
        KindValues values;
        float bulletRotationOffset;
    };

protected:
    explicit RobotDragonfly(const DragonflyKind& kind);

private:
    void Wounded() override;
    const engine::AssetRef<engine::Template>& KillExplosion() const override { return explosionTemplate; }

    // The animation's clips.
    void Idle();
    void CheckGun();
    bool SightClear() const;
    void FlyMoveStep();
    void TurnWhileFlying();
    void HoverAndFire();
    void Fire();

    const DragonflyKind& kind_;
};

} // namespace game
