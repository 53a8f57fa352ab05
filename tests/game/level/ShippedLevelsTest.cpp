// Every shipped mission level proved the same way: the scene passes the checker, the kept replay plays
// it from the arrival to the exit at the easiest difficulty with every crystal and saves the record, and
// two minutes of random input at difficulty 3 keep the world sound. The levels that teach something the
// tutorial did not have their hints.

#include "engine/render/SpriteRenderer.h"
#include "game/common/EnemyTypes.h"
#include "game/common/PickupTypes.h"
#include "game/level/SceneController.h"
#include "game/mechanisms/SwitchableObject.h"
#include "game/menus/Hints.h"
#include "game/progress/LevelStatsToPersist.h"
#include "game/progress/PlayerProgress.h"
#include "tests/game/level/LevelProof.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace game;
using namespace game::test;

namespace {

// "Level-1" is named Level1 in the test's name.
template <class Level> std::string SceneName(const ::testing::TestParamInfo<Level>& level) {
    std::string name = level.param.scene;
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
}

struct ShippedLevel {
    std::string scene;
    int crystals;
    double replaySeconds; // the replay has reached the completion screen by then
    // What the level's own replay shows beyond the rest, checked at the completion screen.
    void (*alsoCheck)(const LevelRun& level) = nullptr;
};

// The run falls short of the first pit once, so it takes the spare in the pit besides the three on the way.
void FourSpeedPickupsAreTaken(const LevelRun& level) {
    const SceneController& controller = *level.world.FindFirst<SceneController>();
    EXPECT_EQ(controller.levelStats.pickupsCollected[static_cast<std::size_t>(PickupTypes::speed)], 4);
}

// The gate's guard is shot down and its switch worked by a bolt off the mirror.
void TheGateIsOpenedPastItsGuard(const LevelRun& level) {
    const SceneController& controller = *level.world.FindFirst<SceneController>();
    EXPECT_EQ(controller.levelStats.enemiesKilled[static_cast<std::size_t>(EnemyTypes::dragonfly)], 1);
    const engine::SceneObject* door = level.world.Find("GateDoor");
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->Find<SwitchableObject>()->switchedOn);
}

// The first plate has brought the bridge up into its gap, and the scorpions the machines carry are still
// aboard their rack and their cog, awake, after the whole run.
void TheBridgeIsUpAndTheMachinesStillCarryTheirScorpions(const LevelRun& level) {
    const engine::SceneObject* bridge = level.world.Find("bridge");
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(bridge->Find<SwitchableObject>()->switchedOn);
    EXPECT_NEAR(bridge->GetTransform().Position().y, 33.5f, 0.01f);
    for (const auto& [rider, carrier] :
         {std::pair{"rack scorpion", "scorpion rack"}, {"cog scorpion", "great cog"}}) {
        const engine::SceneObject* scorpion = level.world.Find(rider);
        ASSERT_NE(scorpion, nullptr) << rider;
        ASSERT_NE(scorpion->Parent(), nullptr) << rider;
        EXPECT_EQ(scorpion->Parent()->Name(), carrier) << rider;
    }
}

// Each door rose because an enemy worked its target: the scorpion's and the cockroach's shots and the
// breeder's bump; the helpers are left alive, the squidrins shot down.
void TheEnemiesOpenedEveryDoor(const LevelRun& level) {
    for (const char* door : {"door 1", "door 2", "door 3"}) {
        const engine::SceneObject* o = level.world.Find(door);
        ASSERT_NE(o, nullptr) << door;
        EXPECT_TRUE(o->Find<SwitchableObject>()->switchedOn) << door;
    }
    for (const char* target : {"target 1", "target 2", "target 3"}) {
        const engine::SceneObject* o = level.world.Find(target);
        ASSERT_NE(o, nullptr) << target;
        EXPECT_EQ(o->Find<engine::SpriteRenderer>()->GetSprite().name, "enemy-shot-switch-on") << target;
    }
    const auto& killed = level.world.FindFirst<SceneController>()->levelStats.enemiesKilled;
    EXPECT_EQ(killed[static_cast<std::size_t>(EnemyTypes::squidrin)], 2);
    EXPECT_EQ(killed[static_cast<std::size_t>(EnemyTypes::scorpion)], 0);
    EXPECT_EQ(killed[static_cast<std::size_t>(EnemyTypes::breeder)], 0);
    EXPECT_EQ(killed[static_cast<std::size_t>(EnemyTypes::cockroach)], 0);
}

std::ostream& operator<<(std::ostream& out, const ShippedLevel& level) {
    return out << level.scene;
}

class ShippedLevels : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(ShippedLevels, TheSceneAndEveryTemplateItNamesPassTheChecker) {
    const std::vector<std::string> problems = SceneProblems(GetParam().scene);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_P(ShippedLevels, TheReplayTakesEveryCrystalToTheExitAndTheRecordIsSaved) {
    const ShippedLevel& shipped = GetParam();
    LevelRun level(shipped.scene, 1);
    ASSERT_TRUE(level.loaded);
    level.Run(shipped.replaySeconds, ReadReplay(shipped.scene));

    SceneController& controller = level.Controller();
    EXPECT_TRUE(controller.runEnded);
    EXPECT_EQ(controller.levelStats.levelStatus, LevelStatuses::completed);
    EXPECT_EQ(controller.levelStats.totalJewels, shipped.crystals);
    EXPECT_EQ(controller.levelStats.jewelsCollected, shipped.crystals);
    EXPECT_GT(controller.robotHealth, 0);
    ASSERT_TRUE(controller.levelCompleteScreen);
    EXPECT_TRUE(controller.levelCompleteScreen->ActiveSelf());
    EXPECT_FALSE(controller.levelFailedScreen->ActiveSelf());
    if (shipped.alsoCheck) shipped.alsoCheck(level);

    level.Run(0.5, Click(kContinueButton, 0.1));
    const auto stored = LevelStatsToPersist::FromJsonText(level.store.GetString(shipped.scene));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->levelStatus, LevelStatuses::completed);
    EXPECT_EQ(stored->jewelsCollected, shipped.crystals);
    EXPECT_EQ(stored->difficultyLevelWasPlayedAt, 1);
    const auto progress = PlayerProgress::FromJsonText(level.store.GetString("PlayerProgress"));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->totalJewelsEver, shipped.crystals);
}

// In ten-second stretches: every object keeps a finite position and the enemies' shots, debris and
// rebuilt enemies do not pile up.
TEST_P(ShippedLevels, RandomInputAtDifficulty3KeepsTheWorldSound) {
    LevelRun level(GetParam().scene, 3);
    ASSERT_TRUE(level.loaded);
    std::mt19937 draw(27);
    level.Run(2.5);
    const int atStart = ObjectCount(level.world);
    int most = atStart;
    for (int stretch = 0; stretch < 12; ++stretch) {
        level.Run(10.0, RandomInput(draw, 10.0));
        SCOPED_TRACE(stretch);
        ASSERT_TRUE(EveryPositionIsFinite(level.world));
        most = std::max(most, ObjectCount(level.world));
    }
    EXPECT_LE(most, atStart + 60) << "objects at the start: " << atStart;
}

struct LevelHints {
    std::string scene;
    size_t hints;
};

std::ostream& operator<<(std::ostream& out, const LevelHints& level) {
    return out << level.scene;
}

class ShippedHints : public ::testing::TestWithParam<LevelHints> {};

// The controller's hint manager holds them, each with a text and both of its times.
TEST_P(ShippedHints, TheLevelsHintsAreThereWithTheirTimes) {
    LevelRun level(GetParam().scene, 1);
    ASSERT_TRUE(level.loaded);
    auto* hints = level.world.FindFirst<Hints>(true);
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(level.Controller().hintManager.Get(), &hints->Owner());
    EXPECT_EQ(hints->hintText.size(), GetParam().hints);
    EXPECT_EQ(hints->timeBeforeHintShown.size(), hints->hintText.size());
    EXPECT_EQ(hints->timeHintShown.size(), hints->hintText.size());
    for (const std::string& text : hints->hintText) EXPECT_FALSE(text.empty());
}

INSTANTIATE_TEST_SUITE_P(Missions, ShippedHints,
                         ::testing::Values(LevelHints{"Level-1", 3}, LevelHints{"Level-2", 4},
                                           LevelHints{"Level-3", 5}, LevelHints{"Level-4", 5},
                                           LevelHints{"Level-5", 4}),
                         SceneName<LevelHints>);

INSTANTIATE_TEST_SUITE_P(Missions, ShippedLevels,
                         ::testing::Values(ShippedLevel{"Level-1", 10, 22.0, FourSpeedPickupsAreTaken},
                                           ShippedLevel{"Level-2", 15, 64.0, TheGateIsOpenedPastItsGuard},
                                           ShippedLevel{"Level-3", 12, 60.0, TheEnemiesOpenedEveryDoor},
                                           ShippedLevel{"Level-4", 13, 70.0},
                                           ShippedLevel{"Level-5", 15, 70.0,
                                                        TheBridgeIsUpAndTheMachinesStillCarryTheirScorpions}),
                         SceneName<ShippedLevel>);

} // namespace
