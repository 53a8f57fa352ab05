// Crash trials of saving a result: a child process plays level after level through the controller's
// own save path (the level starts from its stored record, crystals are picked up, the level is
// completed and its result saved from the completion screen) until it is killed with SIGKILL at a
// random moment. After each kill the store must open without complaint, keep every value that a
// finished save committed, and hold exactly as many crystals in the progress record as the level
// records hold: none lost, none credited twice.
//
// 100 kills by default; ZARBO_KILL_TRIALS=N runs N.

#include "game/level/SceneController.h"

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"
#include "game/progress/PlayerProgress.h"
#include "tests/game/KillTrial.h"
#include "tests/game/level/PlayedLevel.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>

using namespace game;
using game::test::KillTrial;
using game::test::PlayLevel;

namespace {

constexpr std::array<const char*, 3> kLevels = {"Level-1", "Level-4", "Level-9"};
// Settings that no save touches: a commit must never overwrite them.
constexpr int kDifficulty = 2;
constexpr float kZoom = 0.15f;

int StoredCrystals(const engine::SettingsStore& store, const std::string& level) {
    const auto record = LevelStatsToPersist::FromJsonText(store.GetString(level));
    return record ? record->jewelsCollected : 0;
}

// The child: saves until killed, telling the parent "LEVEL CRYSTALS" after each save has returned.
void SaveUntilKilled(const std::string& path, int report) {
    engine::Log::SetSink([](std::string_view) {});
    engine::SettingsStore store(path);
    KillTrial::Say(report, "ready");
    for (size_t n = 0;; ++n) {
        const std::string level = kLevels[n % kLevels.size()];
        PlayLevel(store, level, StoredCrystals(store, level) + 1, true);
        KillTrial::Say(report, level + " " + std::to_string(StoredCrystals(store, level)));
    }
}

TEST(SaveCrashTrial, AKillAtAnyMomentLosesNoCommittedResultAndCreditsNoCrystalTwice) {
    std::string dir = ::testing::TempDir() + "zarbo-save-trial-XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/settings.db";
    {
        engine::SettingsStore store(path);
        store.SetInt("difficulty", kDifficulty);
        store.SetFloat("userChosenDefaultZoom", kZoom);
        store.Commit();
    }
    std::map<std::string, int> committed; // per level, the crystals of the last save that returned
    std::mt19937 random(15);
    int saves = 0;
    int insideCommits = 0;
    const int trials = KillTrial::Trials();
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("kill " + std::to_string(trial + 1));
        std::istringstream reports(
            KillTrial::Run([&](int report) { SaveUntilKilled(path, report); }, 50000, random));
        for (std::string level; reports >> level;) {
            reports >> committed[level];
            ++saves;
        }

        // A journal left behind means the kill came inside a commit, which the open rolls back.
        if (std::filesystem::exists(path + "-journal")) ++insideCommits;
        engine::LogCapture log;
        const engine::SettingsStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0];
        EXPECT_EQ(store.GetInt("difficulty"), kDifficulty);
        EXPECT_EQ(store.GetFloat("userChosenDefaultZoom"), kZoom);
        int total = 0;
        for (const std::string level : kLevels) {
            const auto record = LevelStatsToPersist::FromJsonText(store.GetString(level));
            const int crystals = record ? record->jewelsCollected : 0;
            EXPECT_TRUE(!record || record->ValidHash()) << level;
            // The save that was under way when the kill came may have committed too.
            EXPECT_GE(crystals, committed[level]) << level;
            EXPECT_LE(crystals, committed[level] + 1) << level;
            committed[level] = crystals; // it is in the file now, acknowledged or not
            total += crystals;
        }
        const PlayerProgress progress =
            PlayerProgress::FromJsonText(store.GetString("PlayerProgress")).value_or(PlayerProgress{});
        ASSERT_EQ(progress.totalJewelsEver, total);
        ASSERT_EQ(progress.jewelsAvailableToUnlockLevels, total);
    }
    RecordProperty("saves", saves);
    RecordProperty("killsInsideACommit", insideCommits);
    std::filesystem::remove_all(dir);
}

} // namespace
