// The shipped mission levels, one table: each scene passes the checker and has its hints; its kept replay
// plays it from the arrival to the exit at the easiest difficulty with every crystal and saves the record;
// and a long run of random input at a harder difficulty keeps the world sound.

#include "engine/core/Transform.h"
#include "game/common/PickupTypes.h"
#include "game/level/SceneController.h"
#include "game/menus/Hints.h"
#include "game/progress/LevelStatsToPersist.h"
#include "game/progress/PlayerProgress.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace game;
using game::test::LevelRun;

namespace {

struct ShippedLevel {
    std::string scene;
    int crystals;
    // Run seconds that the replay needs to reach the completion screen.
    double replaySeconds;
    // Hints the level gives (what the tutorial did not teach).
    size_t hints;
    // Pickups that lie on the replay's route and must be taken, by kind.
    std::vector<std::pair<PickupTypes, int>> pickupsTaken;
};

const ShippedLevel kLevels[] = {
    {"Level-1", 10, 16.0, 3, {{PickupTypes::speed, 2}}},
    {"Level-3", 12, 60.0, 5, {{PickupTypes::ammo, 2}}},
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The completion screen's Continue button in pixels at 1280 x 720.
constexpr engine::Vec2 kContinueButton{640.0f + 200.0f * 1.6f, 360.0f + 20.0f * 1.6f};

std::string Click(engine::Vec2 at, double when) {
    const std::string point = std::to_string(at.x) + " " + std::to_string(at.y);
    return std::to_string(when) + " mouse down " + point + "\n" + std::to_string(when + 0.05) + " mouse up " +
           point + "\n";
}

// `seconds` of input a restless player might give: rolling on to the right, with jumps, clicks (shots)
// anywhere on the screen and turns back to the left of random lengths, so that the run meets the enemies.
std::string RandomInput(std::mt19937& draw, double seconds) {
    std::uniform_real_distribution<double> gap(0.05, 0.6);
    std::uniform_real_distribution<double> back(0.1, 1.5);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_real_distribution<double> x(0, 1280);
    std::uniform_real_distribution<double> y(0, 720);
    std::ostringstream out;
    out << "0 key down right\n";
    // Every turn and tap ends inside the stretch: the next one starts with the keys up.
    for (double t = gap(draw); t < seconds - 0.2; t += gap(draw)) {
        switch (kind(draw)) {
        case 0:
            out << Click({static_cast<float>(x(draw)), static_cast<float>(y(draw))}, t);
            break;
        case 1:
            out << t << " key down left\n" << t << " key up right\n";
            t = std::min(t + back(draw), seconds - 0.1);
            out << t << " key up left\n" << t << " key down right\n";
            break;
        default:
            out << t << " key down space\n" << t + 0.05 << " key up space\n";
            break;
        }
    }
    out << seconds - 0.05 << " key up right\n";
    return out.str();
}

int ObjectCount(const engine::World& world) {
    int count = 0;
    world.ForEachObject([&count](const engine::SceneObject&) { ++count; });
    return count;
}

bool EveryPositionIsFinite(const engine::World& world) {
    bool finite = true;
    world.ForEachObject([&finite](const engine::SceneObject& o) {
        const engine::Vec3 p = o.GetTransform().Position();
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    });
    return finite;
}

class ShippedLevels : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(ShippedLevels, TheSceneAndEveryTemplateItNamesPassTheChecker) {
    const std::vector<std::string> problems = game::test::SceneProblems(GetParam().scene);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_P(ShippedLevels, ItsHintsAreThereWithATimeEach) {
    LevelRun level(GetParam().scene, 1);
    ASSERT_TRUE(level.loaded);
    Hints* hints = level.world.FindFirst<Hints>(true);
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(level.Controller().hintManager.Get(), &hints->Owner());
    EXPECT_EQ(hints->hintText.size(), GetParam().hints);
    EXPECT_EQ(hints->timeBeforeHintShown.size(), hints->hintText.size());
    EXPECT_EQ(hints->timeHintShown.size(), hints->hintText.size());
    for (const std::string& text : hints->hintText) EXPECT_FALSE(text.empty());
}

TEST_P(ShippedLevels, TheReplayTakesEveryCrystalToTheExitAndTheRecordIsSaved) {
    const ShippedLevel& l = GetParam();
    LevelRun level(l.scene, 1);
    ASSERT_TRUE(level.loaded);
    level.Run(l.replaySeconds, ReadFile(std::string(ZARBO_REPLAYS_DIR) + "/" + l.scene + ".txt"));

    SceneController& controller = level.Controller();
    EXPECT_TRUE(controller.runEnded);
    EXPECT_EQ(controller.levelStats.levelStatus, LevelStatuses::completed);
    EXPECT_EQ(controller.levelStats.totalJewels, l.crystals);
    EXPECT_EQ(controller.levelStats.jewelsCollected, l.crystals);
    for (const auto& [kind, count] : l.pickupsTaken)
        EXPECT_EQ(controller.levelStats.pickupsCollected[static_cast<std::size_t>(kind)], count)
            << "pickups of kind " << static_cast<int>(kind) << " lie on the route";
    EXPECT_GT(controller.robotHealth, 0);
    ASSERT_TRUE(controller.levelCompleteScreen);
    EXPECT_TRUE(controller.levelCompleteScreen->ActiveSelf());
    EXPECT_FALSE(controller.levelFailedScreen->ActiveSelf());

    level.Run(0.5, Click(kContinueButton, 0.1));
    const auto stored = LevelStatsToPersist::FromJsonText(level.store.GetString(l.scene));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->levelStatus, LevelStatuses::completed);
    EXPECT_EQ(stored->jewelsCollected, l.crystals);
    EXPECT_EQ(stored->difficultyLevelWasPlayedAt, 1);
    const auto progress = PlayerProgress::FromJsonText(level.store.GetString("PlayerProgress"));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->totalJewelsEver, l.crystals);
}

// Two minutes of random input at difficulty 3, in ten-second stretches: every object keeps a finite
// position and the enemies' shots, debris and rebuilt enemies do not pile up.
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

INSTANTIATE_TEST_SUITE_P(Missions, ShippedLevels, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<ShippedLevel>& instance) {
                             std::string name = instance.param.scene;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

} // namespace
