// Unlocking by playing, as a player does it from a first start: levels 0 to 2 are open; the crystals
// that the open levels' kept replays collect pay for the next locked level on the selection screen,
// that one's replay helps pay for the one after, and so on as far as the prices allow.

#include "game/progress/LevelStats.h"
#include "game/progress/LevelStatsToPersist.h"
#include "game/progress/PlayerProgress.h"
#include "game/progress/PopulateLevels.h"
#include "tests/game/level/LevelProof.h"
#include "tests/game/level/LevelRun.h"
#include "tests/game/progress/GameRun.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace game;
using namespace game::test;

namespace {

using Saved = std::map<std::string, std::string>; // what the store holds between the runs

// The shipped levels with a replay, in the order they open (level 5 is paid from what 0 to 4 leave); the
// crystals the replay collects and the seconds by which it has reached the completion screen.
struct Replayed {
    int number;
    int crystals;
    double seconds;
};
const Replayed kLevels[] = {{0, 2, 14.0},  {1, 10, 22.0}, {2, 15, 64.0},
                            {3, 12, 60.0}, {4, 13, 70.0}, {5, 15, 70.0}};

void Keep(const engine::SettingsStore& store, Saved& saved) {
    for (int n = 0; n <= 10; ++n) {
        const std::string key = "Level-" + std::to_string(n);
        if (store.HasKey(key)) saved[key] = store.GetString(key);
    }
    if (store.HasKey("PlayerProgress")) saved["PlayerProgress"] = store.GetString("PlayerProgress");
}

// The crystals a stored progress record has left to spend; none before the first record.
int Available(const std::string& progressText) {
    if (progressText.empty()) return 0;
    const auto progress = PlayerProgress::FromJsonText(progressText);
    EXPECT_TRUE(progress) << progressText;
    return progress ? progress->jewelsAvailableToUnlockLevels : -1;
}

// The selection screen opened on what the earlier runs stored.
class Selection : public GameRun {
public:
    explicit Selection(const Saved& saved) {
        for (const auto& [key, text] : saved) store.SetString(key, text);
    }
    bool Open() {
        if (!Load("LevelSelection")) return false;
        Run(0.5);
        return world.FindFirst<PopulateLevels>() != nullptr;
    }
    std::string Status(int level) const {
        return world.FindFirst<PopulateLevels>()->levelsInCollection.at(level)->levelStatusUI->GetText();
    }
    // Offers the level for its price and says yes, as the icon's click and the offer's button do.
    void Unlock(int level) {
        const std::string levels = "Level Selection Canvas/Scroll View/Viewport/Content.PopulateLevels.";
        Run(0.5, "0.1 call " + levels + "AttemptToUnlockLevel Level-" + std::to_string(level) +
                     "\n0.2 call " + levels + "UnlockLevel\n");
    }
};

} // namespace

TEST(UnlockChain, TheOpenLevelsReplaysPayForTheLockedOnesInTurn) {
    Saved saved;
    int played = 0;
    for (const Replayed& level : kLevels) {
        const std::string scene = "Level-" + std::to_string(level.number);
        SCOPED_TRACE(scene);
        const int price = LevelStatsToPersist::defaultJewelsToUnlockLevel[level.number];
        const int available = Available(saved["PlayerProgress"]);
        {
            Selection s(saved);
            ASSERT_TRUE(s.Open());
            if (price > 0) {
                EXPECT_EQ(s.Status(level.number), std::to_string(price) + " crystals to unlock");
                s.Unlock(level.number);
                if (available < price) {
                    EXPECT_EQ(s.Status(level.number), std::to_string(price) + " crystals to unlock")
                        << "too few crystals: " << available;
                    EXPECT_EQ(Available(s.store.GetString("PlayerProgress")), available);
                    break;
                }
            }
            EXPECT_EQ(s.Status(level.number), "Not attempted");
            Keep(s.store, saved);
            EXPECT_EQ(Available(saved["PlayerProgress"]), available - price) << "the price is spent";
        }

        LevelRun run(scene, 1, saved);
        ASSERT_TRUE(run.loaded);
        run.Run(level.seconds, ReadReplay(scene));
        ASSERT_TRUE(run.Controller().runEnded);
        EXPECT_EQ(run.Controller().levelStats.jewelsCollected, level.crystals);
        run.Run(0.5, Click(kContinueButton, 0.1));
        Keep(run.store, saved);
        EXPECT_EQ(Available(saved["PlayerProgress"]), available - price + level.crystals);
        ++played;
    }
    EXPECT_GE(played, 3) << "levels 0 and 1 pay for level 3 at least";
}
