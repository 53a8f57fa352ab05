#pragma once
// The wasp: a large, fast dragonfly that takes more hits. It runs the dragonfly's start-up, then applies its
// own difficulty column and values.

#include "game/enemies/RobotDragonfly.h"

namespace game {

class RobotWasp final : public RobotDragonfly {
public:
    RobotWasp();
};

} // namespace game
