#pragma once
// The enemy robot's hit state: plays the hit sound and, once the robot's stun is over, ends the state
// with "stunFinished".

#include "game/enemies/EnemyRobot.h"
#include "game/enemies/HitStateHook.h"

namespace game {

class EnemyRobotHit final : public HitStateHook<EnemyRobot> {};

} // namespace game
