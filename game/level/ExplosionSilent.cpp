/*
 * Schedules its object's destruction, with the delay counted from the first frame.
 */
#include "game/level/ExplosionSilent.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

ZARBO_COMPONENT(ExplosionSilent);

void ExplosionSilent::BeforeFirstFrame() {
    GetWorld().Destroy(&Owner(), lifetime);
}

} // namespace game
