#pragma once
// The breeder: a floating enemy that drifts toward the player robot with random jitter, changing course
// once a second. Each hit from the robot's bolts splits it into two breeders at 0.6 of its size, one
// generation further on, both growing back; the last generation dies at the next hit (explosion, debris,
// one kill). Touching the robot hurts it and throws it away, once per touch. The ice breeder is a kind
// of it that chases faster, splits further and freezes the robot.

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/data/Template.h"
#include "engine/physics/ObjectTouches.h"
#include "game/common/EnemyTypes.h"
#include "game/level/ShootableItem.h"

#include <array>

namespace engine {
class Body2D;
}

namespace game {

class PlayerControl;

class Breeder : public ShootableItem {
public:
    static constexpr float sizeFactorPerSplit = 0.6f;
    // A shrunken breeder's size factor grows back by this much a second.
    static constexpr float growthPerSecond = 0.2f;
    static constexpr float chaseUpdateInterval = 1.0f;
    static constexpr float robotPush = 1500.0f;
    static constexpr float knockFromShootable = 10.0f;

    Breeder() : Breeder(EnemyTypes::breeder, breederKind) {}

    void BeforeFirstFrame() override;
    void FrameStep() override;
    void OnDisabled() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactEnd(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;

    void ItemShot(engine::Vec2 bulletVelocity) override;
    void ItemShotByEnemy(engine::Vec2 bulletVelocity) override;

    int thisEnemyType;
    float breederSizeScale = 1.0f;
    int breederGeneration = 0;
    int noOfGenerations = 6;
    engine::Ref<engine::Body2D> _breederBody;
    engine::Ref<engine::Body2D> playerBody;
    float nextVelocityUpdate = 0.0f;
    engine::AssetRef<engine::Template> breederTemplate;
    engine::AssetRef<engine::Template> shotBreederTemplate;
    engine::AssetRef<engine::Template> explosionTemplate;

protected:
    // What tells the kinds apart.
    struct Kind {
        // youngChild, easy, medium, hard; any other level as medium.
        std::array<int, 4> generations;
        float chaseDistance;
        float chaseSpeed;
        float jitter;
        int robotDamage;
        bool freezesRobot;
    };
    static constexpr Kind breederKind{{4, 5, 6, 6}, 20.0f, 1.0f, 2.0f, 5, false};

    Breeder(EnemyTypes type, const Kind& kind) : thisEnemyType(static_cast<int>(type)), kind_(kind) {}

    // The fields of every kind but the offspring's template, which each kind names its own way.
    void KindFields(engine::FieldVisitor& v);
    // The template offspring are made from, and that they make theirs from.
    virtual engine::AssetRef<engine::Template>& OffspringTemplate() { return breederTemplate; }

private:
    void GrowBack(float dt);
    void ChangeCourse();
    void Split(engine::Vec2 bulletVelocity);
    void Die(engine::Vec2 bulletVelocity);
    void TouchRobot(PlayerControl& robot);
    float Now() const;

    const Kind& kind_;
    engine::ObjectTouches touches_;
    // Hit again before its destruction takes effect, it dies only once.
    bool dead_ = false;
};

} // namespace game
