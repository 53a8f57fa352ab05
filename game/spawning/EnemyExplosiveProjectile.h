#pragma once
// An enemy bolt that never bounces: it explodes on its first contact with anything, mirrors included,
// pushing the robot less than a plain bolt and striking shootable things harder.

#include "game/spawning/EnemyProjectile.h"

namespace game {

class EnemyExplosiveProjectile final : public EnemyProjectile {
public:
    static constexpr float robotPush = 300.0f;
    static constexpr float shootableHit = 300.0f;

    void BeforeFirstFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void Fields(engine::FieldVisitor& v) override;

    engine::AssetRef<engine::Template> plainExplosionTemplate;
};

} // namespace game
