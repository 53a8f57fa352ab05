#pragma once
// What the program step in progress of a scorpion, cockroach or slug does (its currentAction).

namespace game {

struct EnemyScorpionActions {
    enum Value : int { move = 0, jump = 1, fire = 2, wait = 3, none = 4, gotoStep = 5, speed = 6 };
};

} // namespace game
