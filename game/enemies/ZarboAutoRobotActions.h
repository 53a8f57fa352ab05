#pragma once
// What the demonstration robot's program step in progress does (its currentAction). fire, pickup and
// putdown have no verb: no step selects them.

namespace game {

struct ZarboAutoRobotActions {
    enum Value : int {
        move = 0,
        jump = 1,
        fire = 2,
        wait = 3,
        pickup = 4,
        putdown = 5,
        none = 6,
        gotoStep = 7,
        speed = 8,
        jumpright = 9
    };
};

} // namespace game
