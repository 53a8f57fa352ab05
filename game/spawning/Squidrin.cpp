/*
 * Counts the robot's hits down to the squidrin's end, and separately turns a new touch by the
 * robot into a push and a loss of health. The two paths share no state: broken_ guards the first,
 * touches_ the second.
 */
#include "game/spawning/Squidrin.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Contact.h"
#include "game/common/EnemyTypes.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShotObject.h"

namespace game {

ZARBO_COMPONENT(Squidrin);

void Squidrin::Fields(engine::FieldVisitor& v) {
    ShootableItem::Fields(v);
    v.EnumField<EnemyTypes>("thisEnemyType", thisEnemyType);
    v.Field("hitPoints", hitPoints);
    v.Field("shotSquidrinTemplate", shotSquidrinTemplate);
    v.Field("explosionTemplate", explosionTemplate);
    v.Field("_player", _player);
}

void Squidrin::ItemShot(engine::Vec2 bulletVelocity) {
    // 1. One hit point less.
    if (broken_) return;
    // With 3 hit points, the first two hits leave 2 and 1 and return; the third leaves 0 and goes
    // on.
    hitPoints -= 1;
    if (hitPoints > 0) return;
    broken_ = true;
    // 2. The debris and the explosion.
    engine::Scene& scene = Owner().GetScene();
    const engine::Vec3 position = GetTransform().Position();
    const engine::Vec3 velocity = ShotObject::ThrowVelocity(GetWorld().Rng(), bulletVelocity);
    engine::CreateInstance(scene, explosionTemplate, nullptr, position, engine::Quat::Identity());
    ShotObject::Throw(scene, shotSquidrinTemplate, velocity, position);
    // 3. The kill.
    if (_player && _player->sceneControl) _player->sceneControl->levelStats.CountKill(thisEnemyType);
    // 4. Gone.
    GetWorld().Destroy(&Owner());
}

void Squidrin::OnDisabled() {
    // Its contacts may end while it hears nothing.
    touches_.Clear();
}

void Squidrin::OnContactBegin(const engine::Contact& contact) {
    // A further collider of an object already touching stops here, so the robot is not hurt twice
    // by one touch.
    if (!touches_.Begin(contact)) return;
    auto* robot = contact.otherObject->Find<PlayerControl>();
    if (!robot) return;
    // Points from the squidrin to the robot. Its length does not matter: (3, 4) becomes (0.6,
    // 0.8), a force of (1200, 1600).
    const engine::Vec2 d = (robot->GetTransform().Position() - GetTransform().Position()).xy();
    // Touching at the very centre gives no direction to throw in.
    if (auto* body = robot->Find<engine::Body2D>()) body->AddForce(d.Normalized() * robotPush);
    if (robot->sceneControl) robot->sceneControl->ReduceZarboHealth(robotDamage);
}

void Squidrin::OnContactEnd(const engine::Contact& contact) {
    touches_.End(contact);
}

} // namespace game
