/*
 * Registers the component type; there is no other code here.
 */
#include "game/mechanisms/MoveWithCog.h"

#include "engine/core/TypeRegistry.h"

namespace game {

ZARBO_COMPONENT(MoveWithCog);

} // namespace game
