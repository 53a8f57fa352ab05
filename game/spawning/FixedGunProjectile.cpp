/*
 * Carries a shell from launch to its end, by contact or by timeout. A contact creates the
 * explosion, applies the blast to the robot by distance, pushes the object struck if it is
 * shootable, and then destroys the shell.
 */
#include "game/spawning/FixedGunProjectile.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Contact.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShootableItem.h"

namespace game {

ZARBO_COMPONENT(FixedGunProjectile);

namespace {
constexpr float kExplosionDepth = -3.0f;
}

void FixedGunProjectile::Fields(engine::FieldVisitor& v) {
    v.Field("explosionTemplate", explosionTemplate);
    v.Field("playerBody", playerBody);
    v.Field("expiryTime", expiryTime);
}

void FixedGunProjectile::BeforeFirstFrame() {
    // Counted from the shell's first frame, so a loaded expiryTime is replaced.
    expiryTime = GetTime().Now() + projectileLifetime;
}

void FixedGunProjectile::FrameStep() {
    if (GetTime().Now() > expiryTime) GetWorld().Destroy(&Owner());
}

void FixedGunProjectile::OnContactBegin(const engine::Contact& contact) {
    const engine::Vec3 shell = GetTransform().Position();
    engine::CreateInstance(Owner().GetScene(), explosionTemplate, nullptr,
                           {shell.x, shell.y, kExplosionDepth}, engine::Quat::Identity());
    BlastRobot();
    ShoveShootable(contact);
    GetWorld().Destroy(&Owner());
}

// Depends on distance alone, so a shell that strikes a wall near the robot still hurts it. Damage
// does not fade: it is 5 anywhere inside the radius and nothing at exactly 5 units.
void FixedGunProjectile::BlastRobot() {
    if (!playerBody) return;
    const engine::Vec3 shell = GetTransform().Position();
    const engine::Vec2 away = playerBody->Position() - engine::Vec2{shell.x, shell.y};
    const float distance = away.Length();
    if (distance >= blastRadius) return;
    auto* robot = playerBody->Find<PlayerControl>();
    if (robot && robot->sceneControl) robot->sceneControl->ReduceZarboHealth(blastDamage);
    // A blast centred on the robot has no direction to push it in.
    if (distance > 0.0f) playerBody->AddForce(away * (robotPush / distance));
}

void FixedGunProjectile::ShoveShootable(const engine::Contact& contact) {
    // ItemShot is not called, so the struck object loses no health here.
    if (contact.otherBody && contact.otherObject->Find<ShootableItem>())
        contact.otherBody->AddForce(contact.normal * -shootablePush);
}

} // namespace game
