#pragma once
// What the rotate platform's program step in progress does (its currentAction).

namespace game {

struct RotatePlatformActions {
    enum Value : int {
        up = 0,
        down = 1,
        left = 2,
        right = 3,
        clockwise = 4,
        anticlockwise = 5,
        wait = 6,
        none = 7,
        fastup = 8,
        switchoff = 9,
        accelerateclockwise = 10,
        accelerateanticlockwise = 11
    };
};

} // namespace game
