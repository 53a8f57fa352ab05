#include "game/spawning/EnemyExplosiveProjectile.h"

#include "engine/core/TypeRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collision2D.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShootableItem.h"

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
    engine::SceneObject& other = *contact.otherObject;
    if (auto* robot = other.GetComponent<PlayerControl>()) {
        if (robot->sceneControl) robot->sceneControl->ReduceZarboHealth(robotDamage);
        if (playerBody) playerBody->AddForce(contact.normal * -robotPush);
    } else if (auto* target = other.GetComponent<ShootableItem>()) {
        target->ItemShotByEnemy(contact.normal * -shootableHit);
    }
    PlaceExplosion(explosion);
    End();
}

} // namespace game
