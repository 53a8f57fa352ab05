#include "game/spawning/EnemyExplosiveProjectile.h"

#include "engine/core/TypeRegistry.h"
#include "engine/data/Instantiate.h"

namespace game {

ZARBO_COMPONENT(EnemyExplosiveProjectile);

void EnemyExplosiveProjectile::Fields(engine::FieldVisitor& v) {
    EnemyProjectile::Fields(v);
    v.Field("plainExplosionTemplate", plainExplosionTemplate);
}

// No velocity is recorded: this bolt never reflects.
void EnemyExplosiveProjectile::Start() {
    TakeSpriteAndBody();
}

void EnemyExplosiveProjectile::OnCollisionEnter2D(const engine::Collision2D& contact) {
    engine::SceneObject* explosion = engine::Instantiate(Owner().GetScene(), plainExplosionTemplate);
    HurtRobotOrStrikeShootable(contact, robotPush, shootableHit);
    PlaceExplosion(explosion);
    End();
}

} // namespace game
