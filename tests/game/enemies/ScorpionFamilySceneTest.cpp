// The crawlers' and breeders' test scene run headless for five minutes while the robot drives about and
// fires at random: scorpions patrol a floor, both metal walls and the metal ceiling, cockroaches a floor
// and the ceiling, a slug the floor; breeders split, ice breeders freeze, squidrins and crates wait to be
// shot. Nothing may crash or leave the level, and the scene must keep to what it shows.

#include "ArenaWorld.h"

#include "game/enemies/EnemyCockroach.h"
#include "game/enemies/EnemySlug.h"
#include "game/spawning/ShootableCrate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace game;
using namespace game::testing;

namespace {

EnemyScorpion& Enemy(ArenaWorld& w, std::string_view name) {
    engine::SceneObject* o = w.world.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->Find<EnemyScorpion>();
}

bool Finite(engine::Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

TEST(ScorpionFamilyScene, CrawlersClingToTheirMetalSurfacesAndPatrolThem) {
    ArenaWorld w(1, "ScorpionFamilyAndBreeders");
    w.HoldRobotAt({0.0f, 1.41f});
    struct Patrol {
        const char* name;
        bool alongY; // a wall: the patrol runs up and down
        float at;    // where it stays across the patrol
        float from, to;
    };
    const Patrol patrols[] = {
        {"ScorpionOnLeftWall", true, -55.0f, 6.0f, 22.0f},
        {"ScorpionOnRightWall", true, 55.0f, 8.0f, 24.0f},
        {"ScorpionOnCeiling", false, 29.0f, -35.0f, -5.0f},
        {"CockroachOnCeiling", false, 29.1f, 12.0f, 38.0f},
    };
    float lowest[4], highest[4];
    std::fill(std::begin(lowest), std::end(lowest), 1e9f);
    std::fill(std::begin(highest), std::end(highest), -1e9f);
    for (int step = 0; step < 20 * 50; ++step) {
        w.Step();
        for (int i = 0; i < 4; ++i) {
            const EnemyScorpion& enemy = Enemy(w, patrols[i].name);
            const engine::Vec2 p = enemy._body->Position();
            const float along = patrols[i].alongY ? p.y : p.x;
            lowest[i] = std::min(lowest[i], along);
            highest[i] = std::max(highest[i], along);
            if (step > 50) {
                ASSERT_TRUE(enemy.Motion().usingMagnetism) << patrols[i].name << " at step " << step;
                ASSERT_NEAR(patrols[i].alongY ? p.x : p.y, patrols[i].at, 0.3f) << patrols[i].name;
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(patrols[i].name);
        EXPECT_LT(lowest[i], patrols[i].from + 1.5f);
        EXPECT_GT(highest[i], patrols[i].to - 1.5f);
    }
}

TEST(ScorpionFamilyScene, FiveMinutesOfTheRobotDrivingAndFiringAtRandomEndWithoutACrash) {
    ArenaWorld w(1, "ScorpionFamilyAndBreeders");
    for (const std::string& line : w.log.Lines()) EXPECT_EQ(line.find("Scene:"), std::string::npos) << line;
    std::mt19937 random(20);
    std::uniform_real_distribution<float> x(-55.0f, 55.0f), y(1.0f, 29.0f), chance(0.0f, 1.0f);
    int steering = 0;
    int mostBreeders = 0;
    bool frozen = false;
    for (int step = 0; step < 300 * 50; ++step) {
        // Kept alive and armed, so that it goes on meeting everything.
        w.controller->robotHealth = std::max(w.controller->robotHealth, 50);
        w.controller->playerAmmo = 100;
        if (step % 15 == 0) w.controller->FireBullet({x(random), y(random), 0.0f});
        if (step % 100 == 0) steering = static_cast<int>(chance(random) * 3.0f) - 1;
        if (steering < 0) w.robot->pressingLeft();
        if (steering > 0) w.robot->pressingRight();
        if (chance(random) < 0.01f) w.robot->TriggerJump();
        w.Step();
        frozen = frozen || w.robot->robotStunnedUntil - w.Now() > 2.5f;
        mostBreeders = std::max(mostBreeders, static_cast<int>(w.world.FindAll<Breeder>().size()));
        ASSERT_FALSE(w.controller->runEnded) << "at step " << step;
    }
    w.world.ForEachObject(
        [](engine::SceneObject& o) { EXPECT_TRUE(Finite(o.GetTransform().Position())) << o.Path(); });
    EXPECT_GT(w.controller->levelStats.shotsFiredByPlayer, 900);
    EXPECT_GT(mostBreeders, 4); // they split
    EXPECT_TRUE(frozen);        // an ice breeder caught the robot
    const auto& kills = w.controller->levelStats.enemiesKilled;
    EXPECT_GT(kills[static_cast<std::size_t>(EnemyTypes::scorpion)], 0);
    EXPECT_GT(kills[static_cast<std::size_t>(EnemyTypes::squidrin)], 0);
    EXPECT_LT(w.world.FindAll<ShootableCrate>().size(), 3u);
}

} // namespace
