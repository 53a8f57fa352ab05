#pragma once
// What the smooth-move platform's program step in progress does (its currentAction). clockwise and
// anticlockwise have no verb: no step selects them.

namespace game {

struct SmoothMovePlatformActions {
    enum Value : int {
        move = 0,
        clockwise = 1,
        anticlockwise = 2,
        wait = 3,
        none = 4,
        fastup = 5,
        switchoff = 6,
        accelerateclockwise = 7,
        accelerateanticlockwise = 8,
        rotate = 9
    };
};

} // namespace game
