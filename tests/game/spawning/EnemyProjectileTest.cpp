// Enemy bolts, explosive bolts and the tracker's laser against mirrors, the robot and shootable things.

#include "SpawningLevel.h"

#include "engine/data/CreateInstance.h"
#include "game/level/Explosion.h"
#include "game/level/PlayerControl.h"
#include "game/spawning/EnemyExplosiveProjectile.h"
#include "game/spawning/EnemyLaser.h"
#include "game/spawning/EnemyProjectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace spawning_test;
using game::EnemyProjectile;

namespace {

// Builds small levels, fires enemy bolts or sets up a laser beam in them, and steps the world
// until the contact or the end of life under test has happened. BuildLevel has to come first,
// because a shot needs the active scene and the robot's body that it creates. Shots are made from
// named templates and then act on their own. The tests read the outcome from the robot's health
// and velocity, from a probe on the wall and from the world's clock. A robot that plays no part is
// parked far off at (-50, 20).
struct BoltLevel : SpawningLevel {
    // The bolt gets its velocity and the robot's body here, before any step runs, so its first
    // contact already finds both. The rotation is left at identity whatever the direction of
    // flight.
    EnemyProjectile* Fire(const std::string& kind, engine::Vec2 from, engine::Vec2 velocity) {
        engine::SceneObject* bolt = engine::CreateInstance(*world.ActiveScene(), kind, nullptr,
                                                           {from.x, from.y, 0.0f}, engine::Quat::Identity());
        bolt->Find<engine::Body2D>()->SetVelocity(velocity);
        auto* projectile = bolt->Find<EnemyProjectile>();
        projectile->playerBody = robotBody;
        return projectile;
    }
    bool BoltsLeft() const { return world.FindFirst<EnemyProjectile>() != nullptr; }
};

// The mirrors' centres are 12 apart, so a crossing at speed 50 takes at most 0.24 s and 2.9 s
// holds about twelve turns; ten leaves some room.
TEST(EnemyProjectile, BouncesBetweenMirrorsAtSpeed50UntilItsFadeEndsAt3Seconds) {
    BoltLevel level;
    level.BuildLevel(0, {-50.0f, 20.0f});
    level.Wall("right mirror", {6.0f, 0.0f}, {1.0f, 10.0f}, "mirror");
    level.Wall("left mirror", {-6.0f, 0.0f}, {1.0f, 10.0f}, "mirror");
    EnemyProjectile* bolt = level.Fire("EnemyProjectile", {0.0f, 0.0f}, {50.0f, 0.0f});
    auto* body = bolt->Find<engine::Body2D>();
    int turns = 0;
    float direction = 1.0f;
    // Stops short of 3 s because the loop reads the bolt's body, which must still exist.
    while (level.world.GetTime().now < 2.9) {
        level.world.Tick(SpawningLevel::kFrame);
        const engine::Vec2 v = body->Velocity();
        // The product is negative only when the bolt flies against the last known direction, so a
        // turn is counted once, whichever mirror caused it.
        if (v.x * direction < 0.0f) {
            ++turns;
            direction = -direction;
        }
        ASSERT_NEAR(v.Length(), 50.0f, 1e-3f);
        ASSERT_NEAR(v.y, 0.0f, 1e-3f);
    }
    EXPECT_GE(turns, 10);
    EXPECT_TRUE(bolt->isReflected);
    level.RunUntil([&] { return !level.BoltsLeft(); }, 1.0f);
    // Five waits of 0.6 s, each ending on a frame boundary: not restarted by the bounces.
    const auto gone = static_cast<float>(level.world.GetTime().now);
    EXPECT_GE(gone, 3.0f);
    // One frame of overrun for each of the five waits, and one to spare.
    EXPECT_LE(gone, 3.0f + 6 * SpawningLevel::kFrame);
}

// For shootable and wall the obstacle is the same untagged box; only the probe added to it tells
// them apart. A mirror differs by its tag.
enum class Target { robot, shootable, wall, mirror };

struct StrikeCase {
    const char* name;
    const char* kind;
    Target target;
    float robotSpeed;   // after one step of the push, with the robot's mass 1
    float shootableHit; // length of what ItemShotByEnemy receives
    bool impactOnNothing;
};

// The target stands at x = 5 in the path of a bolt fired along x from the origin: either the robot
// itself or a wall, with the robot then parked out of the way.
TEST(EnemyProjectile, StrikesEndTheBoltWithTheirOwnPushHitAndImpact) {
    const float step = SpawningLevel::kFrame;
    const StrikeCase cases[] = {
        {"bolt at the robot", "EnemyProjectile", Target::robot, 1000.0f * step, 0.0f, false},
        {"bolt at a shootable", "EnemyProjectile", Target::shootable, 0.0f, 25.0f, false},
        {"bolt at a wall", "EnemyProjectile", Target::wall, 0.0f, 0.0f, true},
        {"explosive at the robot", "EnemyExplosiveProjectile", Target::robot, 300.0f * step, 0.0f, false},
        {"explosive at a shootable", "EnemyExplosiveProjectile", Target::shootable, 0.0f, 300.0f, false},
        {"explosive at a mirror", "EnemyExplosiveProjectile", Target::mirror, 0.0f, 0.0f, false},
    };
    for (const StrikeCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoltLevel level;
        const bool atRobot = c.target == Target::robot;
        level.BuildLevel(0, atRobot ? engine::Vec2{5.0f, 0.0f} : engine::Vec2{-50.0f, 20.0f});
        ShotProbe* probe = nullptr;
        if (!atRobot) {
            engine::SceneObject* wall = level.Wall("wall", {5.0f, 0.0f}, {1.0f, 4.0f},
                                                   c.target == Target::mirror ? "mirror" : "Untagged");
            if (c.target == Target::shootable) probe = wall->AddComponent<ShotProbe>();
        }
        level.Fire(c.kind, {0.0f, 0.0f}, {50.0f, 0.0f});
        // Stops at the first sign of the strike, which may be lost health while the bolt still
        // exists, so that the push can be measured in the very next step.
        level.RunUntil([&] { return level.Health() < 100 || !level.BoltsLeft(); }, 1.0f);
        if (std::string(c.kind) == "EnemyProjectile") {
            const auto* impact = level.world.FindFirst<game::Explosion>();
            ASSERT_NE(impact, nullptr);
            EXPECT_EQ(impact->hitNothingInteresting, c.impactOnNothing);
        }
        // The push was added after the step that reported the contact and acts in the next one.
        const float before = level.robotBody->Velocity().x;
        level.world.Tick(SpawningLevel::kFrame);
        const float pushed = level.robotBody->Velocity().x - before;
        level.world.Tick(SpawningLevel::kFrame);
        EXPECT_FALSE(level.BoltsLeft()) << "ended on its first contact";
        EXPECT_EQ(level.Health(), atRobot ? 95 : 100);
        if (atRobot) {
            EXPECT_NEAR(pushed, c.robotSpeed, 0.01f) << "pushed on, away from the bolt";
        }
        if (probe) {
            EXPECT_EQ(probe->hitsByEnemy, 1);
            // The bolt flies along x, so the whole length of the hit shows up in x and nothing in
            // y.
            EXPECT_NEAR(probe->lastHit.x, c.shootableHit, 1e-3f);
            EXPECT_NEAR(probe->lastHit.y, 0.0f, 1e-3f);
        }
    }
}

// Each round takes 0.4 s, so the three touches are over at about 1.3 s, well within the beam's
// life. The robot has to be moved off to y = 4 in between, since only a new touch hurts.
TEST(EnemyLaser, HurtsTheRobotAtEveryTouchAndIsGoneAfter2AndAHalfSeconds) {
    BoltLevel level;
    level.BuildLevel(0, {-10.0f, 4.0f});
    engine::SceneObject* beam = engine::CreateInstance(*level.world.ActiveScene(), "EnemyLaser", nullptr,
                                                       {0.0f, 0.0f, 0.0f}, engine::Quat::Identity());
    level.Advance(0.1f);
    for (int touch = 1; touch <= 3; ++touch) {
        level.PlaceRobot({-10.0f, 0.0f});
        level.Advance(0.1f);
        EXPECT_EQ(level.Health(), 100 - 5 * touch) << "touch " << touch;
        EXPECT_GT(std::abs(level.robotBody->Velocity().y), 1.0f) << "pushed out of the beam";
        level.PlaceRobot({-10.0f, 4.0f});
        level.Advance(0.3f);
    }
    // A Ref turns false once its object is gone, which the raw pointer could not show.
    const engine::Ref<engine::SceneObject> alive = beam;
    level.RunUntil([&] { return !alive; }, 3.0f);
    // The beam was made at time 0, so the clock reads its age.
    EXPECT_NEAR(static_cast<float>(level.world.GetTime().now), 2.5f, 0.05f);
}

// The robot as the game builds it, its box and both wheels in the beam at once: one touch, one hurt
// (7 at easy), not one for each of its three colliders. Out of the beam and back in, it hurts again.
TEST(EnemyLaser, ATouchHurtsTheRobotOnceWhateverItsNumberOfColliders) {
    BoltLevel level;
    level.BuildLevel(1, {-50.0f, 20.0f});
    const engine::Vec2 at{0.0f, 10.0f};
    engine::SceneObject* zarbo = engine::CreateInstance(*level.world.ActiveScene(), "Zarbo", nullptr,
                                                        {at.x, at.y, 0.0f}, engine::Quat::Identity());
    auto* motion = zarbo->Find<game::PlayerControl>();
    motion->sceneControl = level.controller;
    motion->SetEnabled(false); // held where it is put
    auto* body = zarbo->Find<engine::Body2D>();
    // Without gravity the body stays at the height where the beam is about to be placed.
    body->SetGravityScale(0.0f);
    level.Advance(0.1f);
    // Along the bottom of the box and the tops of the wheels.
    engine::CreateInstance(*level.world.ActiveScene(), "EnemyLaser", nullptr,
                           {at.x + 10.0f, at.y - 0.6f, 0.0f}, engine::Quat::Identity());
    level.Advance(0.1f);
    EXPECT_EQ(level.Health(), 100 - 7);
    // The beam has pushed the body, so its speed is cleared; otherwise it would drift from the
    // places it is put at.
    body->SetVelocity({});
    body->SetPosition({at.x, at.y + 5.0f});
    level.Advance(0.1f);
    body->SetPosition(at);
    level.Advance(0.1f);
    EXPECT_EQ(level.Health(), 100 - 2 * 7) << "a new touch";
}

} // namespace
