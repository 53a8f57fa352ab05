#pragma once
// The slug: a slow scorpion that never aims at the player robot on its own (it shoots only where its
// program says), curls up after a hit and lets shots bounce off while it is curled up, each bounce
// keeping it curled up 2.5 s longer, and hurts and throws back the player robot when they touch (once
// per touch, however many colliders touch). It never turns to face the robot after a hit.

#include "engine/physics/ObjectTouches.h"
#include "game/enemies/EnemyScorpion.h"

namespace game {

class EnemySlug final : public EnemyScorpion {
public:
    static constexpr float blockExtension = 2.5f;
    static constexpr float robotPush = 2000.0f;
    static constexpr int robotDamage = 5;

    EnemySlug() : EnemyScorpion(EnemyTypes::slug) {}

    // The scorpion's start-up, then the slug's values.
    void BeforeFirstFrame() override;
    void OnDisabled() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactEnd(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;

    void ItemShot(engine::Vec2 bulletVelocity) override;
    void ItemShotByEnemy(engine::Vec2 bulletVelocity) override;

    // Scene data.
    engine::Ref<engine::SoundSource> hitWhenBlocking;

private:
    // Curled up, or about to be.
    bool Blocking() const;
    void PlayHitWhenBlocking();

    engine::ObjectTouches touches_;
};

} // namespace game
