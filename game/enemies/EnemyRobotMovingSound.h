#pragma once
// Marks the enemy robot's rolling states in its animation data. The robot rolls silently, so the hook
// does nothing.

#include "engine/animation/StateHook.h"

namespace game {

class EnemyRobotMovingSound final : public engine::StateHook {};

} // namespace game
