/*
 * Registers the component and gives both hits a do-nothing default, so a derived class overrides
 * only those it reacts to.
 */
#include "game/level/ShootableItem.h"

#include "engine/core/TypeRegistry.h"

namespace game {

ZARBO_COMPONENT(ShootableItem);

void ShootableItem::Fields(engine::FieldVisitor& v) {
    v.Field("canBeDisabledWhenOutOfRange", canBeDisabledWhenOutOfRange);
}

void ShootableItem::ItemShot(engine::Vec2) {}

void ShootableItem::ItemShotByEnemy(engine::Vec2) {}

} // namespace game
