/*
 * Keeps the plain bolt's fade, damage and ending but replaces its contact handling, so the mirror
 * test is not reached. The explosion comes from plainExplosionTemplate instead of
 * explosionTemplate.
 */
#include "game/spawning/EnemyExplosiveProjectile.h"

#include "engine/core/TypeRegistry.h"
#include "engine/data/CreateInstance.h"

namespace game {

ZARBO_COMPONENT(EnemyExplosiveProjectile);

void EnemyExplosiveProjectile::Fields(engine::FieldVisitor& v) {
    EnemyProjectile::Fields(v);
    v.Field("plainExplosionTemplate", plainExplosionTemplate);
}

// No velocity is recorded: this bolt never reflects.
void EnemyExplosiveProjectile::BeforeFirstFrame() {
    TakeSpriteAndBody();
}

void EnemyExplosiveProjectile::OnContactBegin(const engine::Contact& contact) {
    // May be null; PlaceExplosion then does nothing.
    engine::SceneObject* explosion = engine::CreateInstance(Owner().GetScene(), plainExplosionTemplate);
    HurtRobotOrStrikeShootable(contact, robotPush, shootableHit);
    PlaceExplosion(explosion);
    End();
}

} // namespace game
