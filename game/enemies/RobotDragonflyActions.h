#pragma once
// What the program step in progress of a dragonfly, bat or wasp does (its currentAction).

namespace game {

struct RobotDragonflyActions {
    enum Value : int { move = 0, readytofire = 1, fire = 2, wait = 3, gotoStep = 4, none = 5 };
};

} // namespace game
