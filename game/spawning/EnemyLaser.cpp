/*
 * Turns each new touch of an object into one impact and one hit, with touches_ deciding what
 * counts as new. Both contact callbacks have to feed touches_, since it pairs begins with ends.
 * The beam's removal is booked once, at its first frame.
 */
#include "game/spawning/EnemyLaser.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Contact.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShootableItem.h"

namespace game {

ZARBO_COMPONENT(EnemyLaser);

namespace {
constexpr float kExplosionDepth = -3.0f;
}

void EnemyLaser::Fields(engine::FieldVisitor& v) {
    v.Field("explosionTemplate", explosionTemplate);
}

void EnemyLaser::BeforeFirstFrame() {
    GetWorld().Destroy(&Owner(), projectileLifetime);
}

void EnemyLaser::OnContactBegin(const engine::Contact& contact) {
    if (!touches_.Begin(contact)) return;
    engine::SceneObject& other = *contact.otherObject;
    const engine::Vec3 at = other.GetTransform().Position();
    // Made before the target is examined, so an object that can be neither hurt nor struck shows
    // an impact too.
    engine::CreateInstance(Owner().GetScene(), explosionTemplate, nullptr, {at.x, at.y, kExplosionDepth},
                           engine::Quat::Identity());
    // The sign turns the normal round: (1, 0) gives a hit of (-200, 0). This test and the next are
    // independent, so an object with both components gets both effects.
    if (auto* target = other.Find<ShootableItem>()) target->ItemShotByEnemy(contact.normal * -shootableHit);
    if (auto* robot = other.Find<PlayerControl>()) {
        if (auto* body = other.Find<engine::Body2D>()) body->AddForce(contact.normal * -robotPush);
        if (robot->sceneControl) robot->sceneControl->ReduceZarboHealth(robotDamage);
    }
}

void EnemyLaser::OnContactEnd(const engine::Contact& contact) {
    touches_.End(contact);
}

} // namespace game
