#pragma once
// The enemy host: the enemies of a level are its direct children and learn the run's difficulty from it
// before their first frame.

#include "engine/core/Component.h"

namespace game {

class EnemyReplenisher final : public engine::Component {
public:
    // Read once on creation, so a difficulty chosen on the start screen waits for the next level start.
    void OnCreate() override;
    void Fields(engine::FieldVisitor& v) override;

    // The level of a run whose store holds no difficulty.
    static constexpr int defaultDifficultyLevel = 1;

    int currentDifficultyLevel = defaultDifficultyLevel;
};

} // namespace game
