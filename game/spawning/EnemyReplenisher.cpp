#include "game/spawning/EnemyReplenisher.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/SettingsStore.h"

namespace game {

ZARBO_COMPONENT(EnemyReplenisher);

void EnemyReplenisher::Fields(engine::FieldVisitor& v) {
    v.Field("currentDifficultyLevel", currentDifficultyLevel);
}

void EnemyReplenisher::OnCreate() {
    currentDifficultyLevel = GetWorld().Settings().GetInt("difficulty", defaultDifficultyLevel);
}

} // namespace game
