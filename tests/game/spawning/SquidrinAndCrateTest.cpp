// Squidrins and crates from their templates in the arena, and the breeder's last generation: the hits
// they take, what enemy shots do to them, and that one hit too many before their destruction takes
// effect changes nothing (one kill, one explosion, one set of debris).

#include "tests/game/enemies/ArenaWorld.h"

#include "game/spawning/ShootableCrate.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::testing;

namespace {

TEST(SquidrinTest, SurvivesTwoHitsDiesOnTheThirdAndShrugsOffEnemyShots) {
    ArenaWorld w;
    w.HoldRobotAt({-40.0f, 1.41f});
    auto* squidrin = w.Spawn<Squidrin>("Squidrin", {0.0f, 5.0f}, 0.0f, false);
    w.Step();
    for (int i = 0; i < 5; ++i) squidrin->ItemShotByEnemy({25.0f, 0.0f});
    squidrin->ItemShot({25.0f, 0.0f});
    squidrin->ItemShot({25.0f, 0.0f});
    w.Step();
    EXPECT_FALSE(squidrin->Owner().IsDestroying());
    EXPECT_EQ(w.Kills(EnemyTypes::squidrin), 0);
    squidrin->ItemShot({25.0f, 0.0f});
    EXPECT_TRUE(squidrin->Owner().IsDestroying());
    EXPECT_EQ(w.Kills(EnemyTypes::squidrin), 1);
}

TEST(SquidrinTest, ItsTouchHurtsTheRobotFiveOnceAndThrowsItBack) {
    ArenaWorld w(0);
    w.Step();
    const engine::Vec2 robotAt = w.robotBody->Position();
    // Touching the robot's box and its right wheel.
    w.Spawn<Squidrin>("Squidrin", {robotAt.x + 2.0f, robotAt.y - 0.5f}, 0.0f, false);
    w.Step();
    EXPECT_EQ(w.controller->robotHealth, 95);
    EXPECT_LT(w.robotBody->Velocity().x, -2.0f);
    w.Run(0.5f);
    EXPECT_EQ(w.controller->robotHealth, 95);
}

TEST(ShootableCrateTest, TheFirstBoltBreaksItWithoutAKillAndEnemyShotsLeaveItWhole) {
    ArenaWorld w;
    auto* crate = w.Spawn<ShootableCrate>("ShootableCrate", {10.0f, 1.0f}, 0.0f, false);
    w.Run(0.5f);
    crate->ItemShotByEnemy({25.0f, 0.0f});
    w.Step();
    ASSERT_FALSE(crate->Owner().IsDestroying());
    crate->ItemShot({25.0f, 0.0f});
    EXPECT_TRUE(crate->Owner().IsDestroying());
    EXPECT_EQ(w.Named("ShotObject-crate"), 1u);
    for (int kills : w.controller->levelStats.enemiesKilled) EXPECT_EQ(kills, 0);
    EXPECT_TRUE(w.controller->levelStats.medalsWon[static_cast<std::size_t>(MedalTypes::pacifist)]);
}

TEST(ShootablesDieOnceTest, AHitAfterTheFatalOneInTheSameStepChangesNothing) {
    struct Case {
        const char* templateName;
        int hitsToBreak;
        const char* debris;
        int kills;
    };
    const Case cases[] = {
        {"Squidrin", 3, "ShotObject-squidrin", 1},
        {"Breeder", 1, "ShotObject-breeder", 1},
        {"ShootableCrate", 1, "ShotObject-crate", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        ArenaWorld w;
        w.HoldRobotAt({-40.0f, 1.41f});
        auto* thing = w.Spawn<ShootableItem>(c.templateName, {0.0f, 8.0f});
        w.Step();
        // A breeder of the last generation dies at its next hit.
        if (auto* breeder = dynamic_cast<Breeder*>(thing))
            breeder->breederGeneration = breeder->noOfGenerations;
        for (int i = 0; i < c.hitsToBreak + 1; ++i) thing->ItemShot({25.0f, 0.0f});
        int kills = 0;
        for (int k : w.controller->levelStats.enemiesKilled) kills += k;
        EXPECT_EQ(kills, c.kills);
        EXPECT_EQ(w.Named(c.debris), 1u);
        EXPECT_LE(w.Named("CreatureExplosion"), 1u);
    }
}

} // namespace
