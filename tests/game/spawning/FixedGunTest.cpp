// The fixed gun aiming, firing and breaking, and its shells landing, in a small level with real physics.

#include "SpawningLevel.h"

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/data/CreateInstance.h"
#include "engine/physics/Contact.h"
#include "game/common/EnemyTypes.h"
#include "game/common/MedalTypes.h"
#include "game/common/Utilities.h"
#include "game/level/ShotObject.h"
#include "game/spawning/FixedGun.h"
#include "game/spawning/FixedGunProjectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace spawning_test;
using game::FixedGun;
using game::FixedGunProjectile;

namespace {

// Puts one gun and one robot in a small level, steps the world and reads the outcome from the
// gun's rotation, the shells gathered under a parent of their own, the robot's health and the
// level's statistics. BuildGun has to run first, because the gun, mount and shell parent are null
// until then, and tests change the gun's settings between that call and the first step. The shell
// tests need no gun: they create a shell directly in the base level, hand it the robot's body and
// let it land, or deliver the contact themselves.
struct GunLevel : SpawningLevel {
    engine::SceneObject* mount = nullptr;
    engine::SceneObject* shells = nullptr;
    FixedGun* gun = nullptr;

    // A gun on its mount at the origin, looking at the robot over the whole upper half.
    void BuildGun(engine::Vec2 robotAt, float firingInterval = 2.0f) {
        BuildLevel(0, robotAt);
        shells = Object("projectiles", {0.0f, 0.0f});
        // The mount goes 0.6 below the origin so that the gun itself sits on it; the expected
        // angles and distances in the tests are measured from there.
        mount = engine::CreateInstance(*world.ActiveScene(), "FixedGunMount", nullptr, {0.0f, -0.6f, 0.0f},
                                       engine::Quat::Identity());
        gun = mount->FindBelow<FixedGun>();
        gun->_player = &robot->Owner();
        gun->parentForProjectiles = shells;
        gun->gunSensorRange = 30.0f;
        gun->aimFocus = {0.0f, 1.0f};
        // The width counts to each side of the focus, not across the whole cone: with 90, a robot
        // 90 degrees from straight up is just outside. So 135 leaves out only the 90 degree wedge
        // below the gun.
        gun->aimWidth = 135.0f;
        gun->firingInterval = firingInterval;
    }

    // At rotation 0 the barrel points left, along -x. Straight up is a turn of -90 degrees, which
    // the transform reports as 270.
    float GunRotation() const { return gun->GetTransform().Angles().z; }
    size_t Shells() const { return shells->ChildCount(); }
    engine::Body2D* ShellBody(size_t i) const { return shells->Child(i)->Find<engine::Body2D>(); }
};

struct AimCase {
    const char* name;
    engine::Vec2 robot;
    // Runs after BuildGun and before the first step, so it overrides the defaults set there.
    std::function<void(FixedGun&)> setUp;
    float expectedRotation; // as the transform reports it, in [0, 360); 0 while the gun stays idle
};

// The gun turns 85 % of the robot's angle away from the focus. A robot level on the left is 90
// degrees off, so the gun goes 76.5 past straight up: 270 + 76.5 = 346.5. On the right it is 270 -
// 76.5 = 193.5. The range and the cone's edge are exclusive, so a robot exactly on either leaves
// the gun at 0.
TEST(FixedGun, TurnsOnlyForARobotInsideItsZoneRangeAndCone) {
    const auto none = [](FixedGun&) {};
    // At 998 units the usual range of 30 would rule the robot out first, so the range is raised to
    // leave the zone as the deciding limit.
    const auto farSighted = [](FixedGun& g) { g.gunSensorRange = 2000.0f; };
    const auto narrowCone = [](FixedGun& g) { g.aimWidth = 90.0f; };
    // The robot at (5, 5) is about 7.1 units away and 45 degrees off the focus, well within range
    // and cone, so only this zone can keep the gun idle.
    const auto smallZone = [](FixedGun& g) { g.activeZone = {-4.0f, -4.0f, 4.0f, 4.0f}; };
    const AimCase cases[] = {
        {"straight above", {0.0f, 10.0f}, none, 270.0f},
        {"level on the left: 85 % of 90 degrees", {-10.0f, 0.0f}, none, 346.5f},
        {"level on the right", {10.0f, 0.0f}, none, 193.5f},
        {"the default zone still holds at 998", {998.0f, 0.0f}, farSighted, 193.5f},
        {"exactly at the range", {0.0f, 30.0f}, none, 0.0f},
        {"exactly at the cone's edge", {-10.0f, 0.0f}, narrowCone, 0.0f},
        {"outside a narrowed zone", {5.0f, 5.0f}, smallZone, 0.0f},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        GunLevel level;
        level.BuildGun(c.robot);
        c.setUp(*level.gun);
        level.Advance(0.1f);
        EXPECT_NEAR(level.GunRotation(), c.expectedRotation, 1e-3f);
    }
}

TEST(FixedGun, FirstShotComesWithinHalfToOneAndAHalfIntervalsAndPlainShotsGoAlongTheBarrel) {
    // The first delay is random, so several seeds are tried. With an interval of 2 s it must fall
    // between 1 s and 3 s, plus a frame because the shell is only seen after a whole step.
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        GunLevel level;
        level.BuildGun({0.0f, 10.0f});
        level.world.Seed(seed);
        const float firstShot = level.RunUntil([&] { return level.Shells() > 0; }, 5.0f);
        EXPECT_GE(firstShot, 1.0f);
        EXPECT_LE(firstShot, 3.0f + SpawningLevel::kFrame);
        ASSERT_EQ(level.Shells(), 1u);
        // Straight above: speed 20 within 7.5 degrees of straight up, from the muzzle half a unit up.
        const engine::Vec2 v = level.ShellBody(0)->Velocity();
        EXPECT_NEAR(v.Length(), 20.0f, 1e-3f);
        EXPECT_LE(std::abs(engine::MathUtil::SignedAngle({0.0f, 1.0f}, v)), 7.5f + 1e-3f);
        // Exact equality holds because RunUntil stops on the step in which the shell appears,
        // before it has moved from the muzzle.
        EXPECT_EQ(level.ShellBody(0)->Position(), engine::Vec2(0.0f, 0.5f));
    }
}

TEST(FixedGun, ARobotEnteringTheConeLateDrawsFireAtOnceAndTheGunKeepsItsLastAimMeanwhile) {
    GunLevel level;
    level.BuildGun({-10.0f, 10.0f});
    level.Advance(0.1f);
    const float aimed = level.GunRotation();
    // Directly below is 180 degrees from the focus, outside the 135 allowed, though still within
    // range and zone.
    level.PlaceRobot({0.0f, -10.0f});
    // Four seconds outlast the longest first delay of 3 s, so the timer has certainly run out by
    // the time the robot returns and a single step is enough for the shot.
    level.Advance(4.0f);
    EXPECT_EQ(level.Shells(), 0u);
    EXPECT_EQ(level.GunRotation(), aimed);
    level.PlaceRobot({0.0f, 10.0f});
    level.world.Tick(SpawningLevel::kFrame);
    EXPECT_EQ(level.Shells(), 1u) << "the timer ran out while the robot was away";
}

TEST(FixedGun, TheFifthHitDestroysItCountsOneKillAndLeavesTheMount) {
    GunLevel level;
    level.BuildGun({0.0f, 10.0f});
    level.Advance(0.1f);
    for (int hit = 0; hit < 4; ++hit) level.gun->ItemShot({0.0f, -25.0f});
    level.world.Tick(SpawningLevel::kFrame);
    ASSERT_EQ(level.mount->ChildCount(), 1u) << "four hits leave it working";
    const game::LevelStatsToPersist& stats = level.controller->levelStats;
    // Reads through the reference on each call, so the same lambda gives the count before and
    // after the kill.
    const auto kills = [&] { return stats.enemiesKilled[static_cast<size_t>(game::EnemyTypes::fixedGun)]; };
    EXPECT_EQ(kills(), 0);
    EXPECT_TRUE(stats.medalsWon[static_cast<size_t>(game::MedalTypes::pacifist)]);

    level.gun->ItemShot({0.0f, -25.0f});
    // Destruction waits for the next step, so the gun still exists here and can take a sixth hit;
    // the kill must not be counted twice. After the tick the gun pointer must not be used.
    level.gun->ItemShot({0.0f, -25.0f});
    level.world.Tick(SpawningLevel::kFrame);
    EXPECT_EQ(level.mount->ChildCount(), 0u);
    EXPECT_EQ(kills(), 1) << "a further hit in the same frame counts nothing";
    EXPECT_FALSE(stats.medalsWon[static_cast<size_t>(game::MedalTypes::pacifist)]);
    EXPECT_NE(level.world.FindFirst<game::ShotObject>(), nullptr) << "the barrel flies off";
}

TEST(FixedGun, AimedShellsHitAMovingRobotAndFallBackAlongTheBarrelOutOfReach) {
    GunLevel level;
    level.BuildGun({-14.0f, 0.0f});
    level.gun->accurateFiring = true;
    // 180 degrees to each side is the full circle, so the cone cannot stop the gun from following
    // the robot as it rolls in from the left.
    level.gun->aimWidth = 180.0f;
    level.robotBody->SetVelocity({3.0f, 0.0f});
    const int before = level.Health();
    level.RunUntil([&] { return level.Health() < before; }, 4.0f);
    EXPECT_LT(level.Health(), before) << "a shell met the robot where it had rolled to";

    // Taken before the robot is moved away, to show that the gun holds this angle once it has no
    // target in range.
    const float aim = level.GunRotation();
    level.PlaceRobot({-200.0f, 0.0f});
    level.Advance(0.04f);
    ASSERT_EQ(level.GunRotation(), aim) << "out of range, the gun keeps its aim";
    const engine::Vec3 fallback =
        level.gun->CalculateAccurateFiringAngle(level.gun->GetTransform().Position());
    // The barrel's rest direction, left, turned by the gun's rotation and 30 long: the result
    // expected when no shot can reach the robot.
    const engine::Vec2 barrel = game::Utilities::RotVector({-30.0f, 0.0f}, level.GunRotation());
    EXPECT_NEAR(fallback.x, barrel.x, 1e-3f);
    EXPECT_NEAR(fallback.y, barrel.y, 1e-3f);
}

TEST(FixedGun, AGunWithoutARobotOrShellsSaysSoAndStaysQuiet) {
    // Created before the level so that messages logged while it is built or first stepped are
    // captured too.
    engine::LogCapture log;
    GunLevel level;
    level.BuildGun({0.0f, 10.0f});
    level.gun->_player = nullptr;
    level.gun->fixedGunProjectileTemplate = {};
    // Longer than the latest possible first shot at 3 s, so the absence of shells is not just a
    // timer still running.
    level.Advance(5.0f);
    EXPECT_TRUE(log.Contains("FixedGunMount/FixedGun: _player has no Body2D, so the gun stays idle"));
    EXPECT_TRUE(log.Contains("FixedGunMount/FixedGun: no fixedGunProjectileTemplate, so it fires nothing"));
    EXPECT_EQ(level.Shells(), 0u);
    EXPECT_EQ(level.GunRotation(), 0.0f);
}

// A shell that lands at a given offset from the robot, with the contact given by hand so that the distance
// is exact.
struct BlastCase {
    const char* name;
    engine::Vec2 robotFromShell;
    bool hurt;
    // A push of 1500 lasting one step, hence the factor kFrame in the table; it is zero outside
    // the radius and where there is no direction.
    float push; // the robot's speed after one step
};

// The radius of 5 is exclusive, and the damage is 5 whatever the distance: both 4.9 units and 0
// units leave 95 of 100 health.
TEST(FixedGunProjectile, HurtsAndPushesTheRobotOnlyInsideTheBlastRadius) {
    const BlastCase cases[] = {
        {"4.9 units away", {4.9f, 0.0f}, true, 1500.0f * SpawningLevel::kFrame},
        {"5.0 units away", {0.0f, 5.0f}, false, 0.0f},
        {"right on the robot: no direction to push in", {0.0f, 0.0f}, true, 0.0f},
    };
    for (const BlastCase& c : cases) {
        SCOPED_TRACE(c.name);
        GunLevel level;
        level.BuildLevel(0, {-50.0f, 0.0f});
        // Ten units below the shell, so the two cannot meet by themselves and the contact given by
        // hand is the only one.
        engine::SceneObject* ground = level.Wall("ground", {20.0f, 10.0f}, {4.0f, 1.0f});
        engine::SceneObject* shell =
            engine::CreateInstance(*level.world.ActiveScene(), "FixedGunProjectile", nullptr,
                                   {20.0f, 20.0f, 0.0f}, engine::Quat::Identity());
        auto* projectile = shell->Find<FixedGunProjectile>();
        projectile->playerBody = level.robotBody;
        // Gives the new objects their first step while the robot is still far off. The shell may
        // move during it, so its position is set again below, before the distance matters.
        level.world.Tick(SpawningLevel::kFrame);
        level.PlaceRobot({20.0f + c.robotFromShell.x, 20.0f + c.robotFromShell.y});
        shell->GetTransform().SetPosition({20.0f, 20.0f, 0.0f});
        engine::Contact contact;
        contact.otherObject = ground;
        contact.normal = {0.0f, 1.0f};
        projectile->OnContactBegin(contact);
        // Applies the push to the robot's body and removes the shell, which is gone afterwards
        // even when the robot was out of reach.
        level.world.Tick(SpawningLevel::kFrame);
        EXPECT_EQ(level.Health(), c.hurt ? 95 : 100);
        const engine::Vec2 v = level.robotBody->Velocity();
        // With shell and robot in the same place the offset has no length, and normalizing it
        // without a check would give NaN.
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y));
        EXPECT_NEAR(v.Length(), c.push, 0.05f);
        if (c.push > 0.0f) {
            EXPECT_GT(v.x, 0.0f) << "away from the blast";
        }
        EXPECT_EQ(level.world.FindFirst<FixedGunProjectile>(), nullptr);
    }
}

TEST(FixedGunProjectile, ShovesAShootableItHitsWithoutReportingAHit) {
    GunLevel level;
    level.BuildLevel(0, {-50.0f, 0.0f});
    engine::SceneObject* target = level.Object("crate", {0.0f, 0.0f});
    auto* body = target->AddComponent<engine::Body2D>();
    // Without gravity, any downward speed the crate has at the end must come from the shell.
    body->SetGravityScale(0.0f);
    target->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 2.0f});
    auto* probe = target->AddComponent<ShotProbe>();
    engine::SceneObject* shell =
        engine::CreateInstance(*level.world.ActiveScene(), "FixedGunProjectile", nullptr, {0.0f, 2.0f, 0.0f},
                               engine::Quat::Identity());
    shell->Find<FixedGunProjectile>()->playerBody = level.robotBody;
    level.RunUntil([&] { return level.world.FindFirst<FixedGunProjectile>() == nullptr; }, 2.0f);
    // The shell is already gone here; the extra steps let its push show up in the crate's
    // velocity.
    level.Advance(0.04f);
    EXPECT_EQ(probe->hitsByEnemy, 0);
    EXPECT_LT(body->Velocity().y, -1.0f) << "pushed down, away from where the shell came from";
    EXPECT_EQ(level.Health(), 100);
}

} // namespace
