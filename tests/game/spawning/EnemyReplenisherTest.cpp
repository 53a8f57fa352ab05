// The enemy host's difficulty level, read from the settings store when the host is created.

#include "game/spawning/EnemyReplenisher.h"

#include "tests/game/enemies/EnemyRobotWorld.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::testing;

namespace {

// Creates the host with different stored difficulties and reads back the level it took. A stored
// value from 0 to 3 is used as it is, while -1 stands for an empty store and gives 1.
TEST(EnemyReplenisher, TakesTheStoredDifficultyOnCreationAndOneWithoutIt) {
    for (const int stored : {-1, 0, 1, 2, 3}) {
        SCOPED_TRACE(stored);
        EnemyRobotWorld w(stored);
        EXPECT_EQ(w.host->currentDifficultyLevel, stored < 0 ? 1 : stored);
    }
}

TEST(EnemyReplenisher, ADifficultyChangedDuringALevelWaitsForTheNextStart) {
    EnemyRobotWorld w(0);
    w.store.SetInt("difficulty", 3);
    w.Step();
    EXPECT_EQ(w.host->currentDifficultyLevel, 0);
    // A second host in the same world reads the store anew, so it gets 3 while the first keeps 0.
    EnemyReplenisher* next = w.Make("next-level-host", [](engine::SceneObject& o) {
                                  o.AddComponent<EnemyReplenisher>();
                              })->Find<EnemyReplenisher>();
    EXPECT_EQ(next->currentDifficultyLevel, 3);
}

} // namespace
