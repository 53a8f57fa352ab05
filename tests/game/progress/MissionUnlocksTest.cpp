// The crystals that the kept replays collect unlock the levels that follow, as a player who plays them
// in order would: the tutorial's and level 1's replays bring exactly the price of level 3.

#include "engine/ui/Text.h"
#include "game/progress/LevelStats.h"
#include "game/progress/LevelStatsToPersist.h"
#include "game/progress/PlayerProgress.h"
#include "game/progress/PopulateLevels.h"
#include "tests/game/level/LevelProof.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;
using namespace game::test;

namespace {

// Plays a level's kept replay from its own fresh start (replays are recorded from one), with the progress
// that the levels before it saved, confirms the completion screen and waits for the level selection.
void PlayAndContinue(LevelRun& run, const std::string& scene, double seconds, const std::string& progress) {
    ASSERT_TRUE(run.loaded) << scene;
    if (!progress.empty()) run.store.SetString("PlayerProgress", progress);
    run.Run(seconds, ReadReplay(scene));
    ASSERT_TRUE(run.Controller().runEnded) << scene;
    run.Run(1.0, Click(kContinueButton, 0.1));
    ASSERT_EQ(run.world.ActiveSceneName(), "LevelSelection") << scene;
}

LevelStatsToPersist Stored(const LevelRun& run, int level) {
    return LevelStatsToPersist::FromJsonText(run.store.GetString("Level-" + std::to_string(level)))
        .value_or(LevelStatsToPersist{});
}

TEST(MissionUnlocks, TheTutorialAndLevel1ReplaysBringThePriceOfLevel3) {
    std::string afterTutorial;
    {
        LevelRun tutorial("Level-0", 1);
        PlayAndContinue(tutorial, "Level-0", 14.0, "");
        afterTutorial = tutorial.store.GetString("PlayerProgress");
    }
    LevelRun run("Level-1", 1);
    PlayAndContinue(run, "Level-1", 22.0, afterTutorial);
    const auto progress = PlayerProgress::FromJsonText(run.store.GetString("PlayerProgress"));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->totalJewelsEver, 12);
    EXPECT_EQ(progress->jewelsAvailableToUnlockLevels, 12);

    auto* levels = run.world.FindFirst<PopulateLevels>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->levelsInCollection.at(3)->levelStatusUI->GetText(), "12 crystals to unlock");
    const std::string row = "Level Selection Canvas/Scroll View/Viewport/Content.PopulateLevels.";
    run.Run(1.0, "0.1 call " + row + "AttemptToUnlockLevel Level-3\n0.5 call " + row + "UnlockLevel\n");
    EXPECT_EQ(Stored(run, 3).levelStatus, LevelStatuses::notAttempted);
    EXPECT_EQ(levels->playerProgress.jewelsAvailableToUnlockLevels, 0);
    EXPECT_EQ(levels->levelsInCollection.at(3)->levelStatusUI->GetText(), "Not attempted");
    EXPECT_EQ(Stored(run, 4).levelStatus, LevelStatuses::locked) << "level 4 costs 13";
}

} // namespace
