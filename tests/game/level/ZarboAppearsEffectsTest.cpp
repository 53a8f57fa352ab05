// The arrival's motes and burst only show: a level draws the same from the game's random stream with
// them as without them, so changing them never changes how a recorded run plays.

#include "engine/core/Random.h"
#include "engine/render/ParticleEffect.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

using game::test::LevelRun;

namespace {

// The game's next draw after four seconds of Level-0, the arrival's effects kept or switched off.
uint64_t NextGameDraw(bool withEffects) {
    LevelRun run("Level-0");
    EXPECT_TRUE(run.loaded);
    int effects = 0;
    for (const char* name : {"arrival-motes", "arrival-burst"}) {
        engine::SceneObject* effect = run.world.Find(name);
        if (!effect || !effect->Find<engine::ParticleEffect>()) continue;
        ++effects;
        if (!withEffects) effect->SetActive(false);
    }
    EXPECT_EQ(effects, 2);
    run.Run(4.0);
    return run.world.Rng().NextU64();
}

} // namespace

TEST(ZarboAppearsEffects, TheArrivalsParticlesLeaveTheGamesRandomAlone) {
    EXPECT_EQ(NextGameDraw(true), NextGameDraw(false));
}
