#pragma once
// The bat: a small, slow dragonfly with a wide cone. It runs the dragonfly's start-up, then applies its own
// difficulty column and values.

#include "game/enemies/RobotDragonfly.h"

namespace game {

class RobotBat final : public RobotDragonfly {
public:
    RobotBat();
};

} // namespace game
