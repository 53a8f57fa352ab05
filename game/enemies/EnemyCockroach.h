#pragma once
// The cockroach: a smaller scorpion that fires faster and reaches farther, with its own health, interval
// and range by difficulty, a wider cone straight ahead and a muzzle at its front.

#include "game/enemies/EnemyScorpion.h"

namespace game {

class EnemyCockroach final : public EnemyScorpion {
public:
    EnemyCockroach() : EnemyScorpion(EnemyTypes::cockroach) {}

    // The scorpion's start-up, then the cockroach's values.
    void BeforeFirstFrame() override;
};

} // namespace game
