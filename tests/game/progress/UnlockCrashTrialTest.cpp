// Crash trials of unlocking levels with crystals: a child process opens the game's level-selection
// screen on a store holding 200 crystals and unlocks the locked levels one after another through the
// screen's own offer, until it is killed with SIGKILL at a random moment. After each kill the store
// must open without complaint, keep every unlock that returned, and hold exactly the crystals that the
// unlocked levels did not cost: none spent on a level that stayed locked.
//
// 30 kills by default (each opens the screen afresh); ZARBO_KILL_TRIALS=N runs N.

#include "game/progress/PopulateLevels.h"

#include "game/progress/LevelStatsToPersist.h"
#include "game/progress/PlayerProgress.h"
#include "tests/game/KillTrial.h"
#include "tests/game/progress/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>

using namespace game;
using game::test::KillTrial;

namespace {

constexpr int kCrystals = 200;
constexpr int kFirstLocked = 3;
constexpr int kLastLevel = 10;

std::string LevelName(int n) {
    return "Level-" + std::to_string(n);
}

// The child: unlocks every locked level, telling the parent each level once its unlock has returned.
void UnlockUntilKilled(const std::string& path, int report) {
    engine::Log::SetSink([](std::string_view) {});
    game::test::GameRun run;
    engine::SettingsStore store(path);
    run.world.SetSettings(&store);
    if (!run.Load("LevelSelection")) _exit(1);
    run.world.Tick(1.0f / 60.0f);
    PopulateLevels* levels = run.world.FindFirst<PopulateLevels>();
    if (!levels) _exit(1);
    KillTrial::Say(report, "ready");
    for (int n = kFirstLocked; n <= kLastLevel; ++n) {
        levels->AttemptToUnlockLevel(LevelName(n));
        levels->UnlockLevel();
        KillTrial::Say(report, std::to_string(n));
    }
}

TEST(UnlockCrashTrial, AKillAtAnyMomentSpendsCrystalsOnlyOnLevelsThatStayUnlocked) {
    std::string dir = ::testing::TempDir() + "zarbo-unlock-trial-XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/settings.db";
    std::mt19937 random(15);
    int unlocks = 0;
    int insideCommits = 0;
    const int trials = KillTrial::Trials(30);
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("kill " + std::to_string(trial + 1));
        std::filesystem::remove(path);
        {
            engine::SettingsStore store(path);
            PlayerProgress progress;
            progress.jewelsAvailableToUnlockLevels = kCrystals;
            progress.totalJewelsEver = kCrystals;
            progress.SaveProgress(store);
        }
        std::set<int> returned;
        std::istringstream reports(
            KillTrial::Run([&](int report) { UnlockUntilKilled(path, report); }, 80000, random));
        for (int n = 0; reports >> n;) returned.insert(n);
        unlocks += static_cast<int>(returned.size());

        if (std::filesystem::exists(path + "-journal")) ++insideCommits;
        engine::LogCapture log;
        const engine::SettingsStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0];
        int spent = 0;
        for (int n = kFirstLocked; n <= kLastLevel; ++n) {
            const auto record = LevelStatsToPersist::StoredResult(store, LevelName(n));
            const bool unlocked = record && record->levelStatus == LevelStatuses::notAttempted;
            EXPECT_TRUE(unlocked || !returned.contains(n)) << LevelName(n) << " was unlocked";
            if (unlocked) spent += LevelStatsToPersist::defaultJewelsToUnlockLevel[static_cast<size_t>(n)];
        }
        const auto progress = PlayerProgress::FromJsonText(store.GetString("PlayerProgress"));
        ASSERT_TRUE(progress);
        ASSERT_EQ(progress->jewelsAvailableToUnlockLevels, kCrystals - spent);
        ASSERT_EQ(progress->totalJewelsEver, kCrystals);
    }
    RecordProperty("unlocks", unlocks);
    RecordProperty("killsInsideACommit", insideCommits);
    std::filesystem::remove_all(dir);
}

} // namespace
