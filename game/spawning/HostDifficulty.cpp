/*
 * Finds the difficulty an enemy plays at by asking the replenisher on its parent object, with a
 * logged default as the fallback.
 */
#include "game/spawning/HostDifficulty.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "game/spawning/EnemyReplenisher.h"

#include <string>

namespace game {

int HostDifficulty::Of(const engine::Component& enemy) {
    // Looks one level up only, so an enemy nested deeper under the host gets the default level
    // too.
    const engine::SceneObject* host = enemy.Owner().Parent();
    if (const EnemyReplenisher* replenisher = host ? host->Find<EnemyReplenisher>() : nullptr)
        return replenisher->currentDifficultyLevel;
    const int level = EnemyReplenisher::defaultDifficultyLevel;
    engine::Log::Write("QK", enemy.Owner().Path() + ": " + std::string(enemy.TypeName()) +
                                 " is not a child of the enemy host (an EnemyReplenisher); it plays at "
                                 "difficulty " +
                                 std::to_string(level));
    return level;
}

} // namespace game
