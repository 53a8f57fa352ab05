#pragma once
// What the tracker's program step in progress does (its currentAction).

namespace game {

struct RobotTrackerActions {
    enum Value : int { move = 0, readytofire = 1, fire = 2, wait = 3, gotoStep = 4, none = 5 };
};

} // namespace game
