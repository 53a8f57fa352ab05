/*
 * Replaces the crate with debris whose throw velocity is worked out from the bolt's, the first
 * time it is shot.
 */
#include "game/spawning/ShootableCrate.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/level/ShotObject.h"

namespace game {

ZARBO_COMPONENT(ShootableCrate);

void ShootableCrate::Fields(engine::FieldVisitor& v) {
    ShootableItem::Fields(v);
    v.Field("shotCrateTemplate", shotCrateTemplate);
}

void ShootableCrate::ItemShot(engine::Vec2 bulletVelocity) {
    if (broken_) return;
    broken_ = true;
    ShotObject::Throw(Owner().GetScene(), shotCrateTemplate,
                      ShotObject::ThrowVelocity(GetWorld().Rng(), bulletVelocity), GetTransform().Position());
    // Comes last, since the debris takes its scene and position from the crate.
    GetWorld().Destroy(&Owner());
}

} // namespace game
