#pragma once
// A hit state of the tracker: plays its hit sound and, once its stun is over, ends the state with
// "stunFinished". CancelRespondToHit is the variant that also turns the tracker upright.

#include "game/enemies/HitStateHook.h"
#include "game/enemies/RobotTracker.h"

namespace game {

class TrackerHit final : public HitStateHook<RobotTracker> {};

} // namespace game
