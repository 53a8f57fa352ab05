#pragma once
// The hit state of a dragonfly, bat or wasp: plays its hit sound and, once its stun is over, ends the
// state with "stunFinished".

#include "game/enemies/HitStateHook.h"
#include "game/enemies/RobotDragonfly.h"

namespace game {

class DragonflyHit final : public HitStateHook<RobotDragonfly> {};

} // namespace game
