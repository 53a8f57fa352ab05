// Values a scene gives outside their range, and arrays of the wrong size, read from a scene file: each is
// logged with its place and the default stays, so that a gun of an unknown kind still counts its kill and
// a short active zone does not shrink the gun's zone to a corner. An enemy robot without its player says
// so at start.

#include "game/common/EnemyTypes.h"
#include "game/common/PickupTypes.h"
#include "game/level/SceneController.h"
#include "game/spawning/FixedGun.h"
#include "game/spawning/Pickup.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

const std::string kScene =
    std::string(ZARBO_TEST_FIXTURES) + "/../game/spawning/fixtures/scenes/BadSceneData.json";

TEST(BadSceneData, OutOfRangeValuesAndWronglySizedArraysKeepTheirDefaultsAndAreLogged) {
    game::test::LevelRun level(kScene);
    ASSERT_TRUE(level.loaded);
    engine::World& world = level.world;
    const engine::LogCapture& log = level.log;
    world.Tick(0.02f);

    const std::string gunAt = "Scene: " + kScene + ": Enemies/GunMount/FixedGun: FixedGun.";
    EXPECT_TRUE(log.Contains(gunAt +
                             "thisEnemyType: value 12 is out of range (known: 0 bat, 1 breeder, "
                             "2 cockroach, 3 enemyRobot, 4 dragonfly, 5 scorpion, 6 fixedGun, "
                             "7 iceBreeder, 8 slug, 9 squidrin, 10 tracker, 11 wasp); the default 6 stays"))
        << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains(gunAt + "activeZone: expected 4 elements, got 2"));
    EXPECT_TRUE(log.Contains("Scene: " + kScene + ": gift: Pickup.pickupType: value -1 is out of range"));
    EXPECT_TRUE(
        log.Contains("QK: Enemies/loner: EnemyRobot._player is not set; it never fires and its kill is "
                     "not counted"));

    auto* gun = world.FindFirst<game::FixedGun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->thisEnemyType, static_cast<int>(game::EnemyTypes::fixedGun));
    EXPECT_EQ(gun->activeZone, (std::array<float, 4>{-999.0f, -999.0f, 999.0f, 999.0f})) << "not partly set";
    EXPECT_EQ(world.FindFirst<game::Pickup>()->pickupType, static_cast<int>(game::PickupTypes::health))
        << "the template's value";

    for (int hit = 0; hit < 5; ++hit) gun->ItemShot({0.0f, -25.0f});
    world.Tick(0.02f);
    const auto& kills = world.FindFirst<game::SceneController>()->levelStats.enemiesKilled;
    EXPECT_EQ(kills[static_cast<size_t>(game::EnemyTypes::fixedGun)], 1);
}

} // namespace
