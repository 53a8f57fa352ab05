// The enemy robot in small levels built in code: robots from the game's template on a floor whose top is
// y = 0, under the enemy host, with the player robot where each case needs it.

#include "EnemyRobotWorld.h"

#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/MathUtil.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/EnemyTypes.h"
#include "game/common/MedalTypes.h"
#include "game/enemies/EnemyRobotActions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace game;
using namespace game::testing;
using engine::Vec2;

namespace {

constexpr auto kEnemyRobot = static_cast<std::size_t>(EnemyTypes::enemyRobot);
constexpr auto kPacifist = static_cast<std::size_t>(MedalTypes::pacifist);

int Kills(const EnemyRobotWorld& w) {
    return w.controller->levelStats.enemiesKilled[kEnemyRobot];
}

bool Pacifist(const EnemyRobotWorld& w) {
    return w.controller->levelStats.medalsWon[kPacifist];
}

TEST(EnemyRobot, DifficultyRowsSetHealthFiringIntervalRangeAndCone) {
    struct Case {
        int difficulty; // -1: no key in the settings store
        int health;
        float interval, range, cone;
    };
    for (const Case c : {Case{-1, 8, 6, 20, 90}, Case{0, 6, 8, 18, 60}, Case{1, 8, 6, 20, 90},
                         Case{2, 10, 6, 22, 180}, Case{3, 12, 6, 24, 180}, Case{7, 10, 6, 22, 180}}) {
        SCOPED_TRACE(c.difficulty);
        EnemyRobotWorld w(c.difficulty);
        EnemyRobot* robot = w.Enemy({0.0f, kOnFloor}, "wait100");
        w.Step();
        EXPECT_EQ(robot->enemyRobotHealth, c.health);
        EXPECT_EQ(robot->firingInterval, c.interval);
        EXPECT_EQ(robot->gunSensorRange, c.range);
        EXPECT_EQ(robot->aimWidth, c.cone);
    }
}

TEST(EnemyRobot, OutsideTheEnemyHostItSaysSoAndPlaysAtLevelOne) {
    EnemyRobotWorld w(3);
    engine::SceneObject* o = engine::CreateInstance(*w.world->ActiveScene(), "EnemyRobot", nullptr,
                                                    {0.0f, kOnFloor, 0.0f}, engine::Quat::Identity());
    w.Step();
    EXPECT_EQ(o->Find<EnemyRobot>()->enemyRobotHealth, 8);
    EXPECT_TRUE(w.log.Contains("EnemyRobot: EnemyRobot is not a child of the enemy host"))
        << w.log.Lines().at(0);
}

TEST(EnemyRobot, FiresOnItsOwnOnlyAtAPlayerNearAndInItsCone) {
    struct Case {
        int difficulty;
        float degreesFromFacing; // upward from the robot's facing, which is left at start
        float distance;
        bool fires;
    };
    for (const Case c : {Case{0, 50, 10, true}, Case{0, 70, 10, false}, Case{0, 0, 17.5f, true},
                         Case{0, 0, 18.5f, false}, Case{2, 170, 10, true}, Case{2, 180, 10, false}}) {
        SCOPED_TRACE(::testing::Message() << c.difficulty << " " << c.degreesFromFacing << " " << c.distance);
        EnemyRobotWorld w(c.difficulty);
        const float a = c.degreesFromFacing * std::numbers::pi_v<float> / 180.0f;
        w.Player({-c.distance * std::cos(a), kOnFloor + c.distance * std::sin(a)},
                 engine::Body2D::Type::Kinematic);
        w.Enemy({0.0f, kOnFloor}, "wait100");
        EXPECT_EQ(w.RunUntil([&] { return w.Flames() > 0; }, 6.0f), c.fires);
    }
}

TEST(EnemyRobot, NothingIsFiredInTheFirstFiveSecondsAndAFireStepMeanwhileEndsAtOnce) {
    EnemyRobotWorld w;
    w.Player({-8.0f, kOnFloor});
    EnemyRobot* robot = w.Enemy({0.0f, kOnFloor}, "wait0.1,fire0,wait50");
    w.Run(0.2f);
    EXPECT_EQ(robot->Program().currentAction, EnemyRobotActions::wait);
    EXPECT_GT(robot->Program().actionTime, 49.8f);
    EXPECT_EQ(w.Flames(), 0u);

    ASSERT_TRUE(w.RunUntil([&] { return w.Flames() > 0; }, 6.0f));
    EXPECT_GT(w.Now(), 5.0f);
    EXPECT_LT(w.Now(), 5.05f);
    // The burst rides on the robot, aimed at the player robot on its left.
    engine::SceneObject* flame = w.Named("Flamethrower").at(0);
    EXPECT_EQ(flame->Parent(), &robot->Owner());
    const engine::Vec3 along = flame->GetTransform().Up();
    EXPECT_NEAR(along.x, -1.0f, 0.01f);
    EXPECT_NEAR(along.y, 0.0f, 0.02f);
}

TEST(EnemyRobot, AShotDuringAJumpDropsItAndDuringAnyOtherStepRestartsIt) {
    // The gun is ready at 5 s: the first program is in the second of its waits then, the other in the
    // air on its jump. Either way the wait of 100 is loaded afresh by the shot.
    for (const char* program : {"wait3,wait100", "wait4.9,jump0:60:1,wait100"}) {
        SCOPED_TRACE(program);
        EnemyRobotWorld w;
        w.Player({-8.0f, kOnFloor});
        EnemyRobot* robot = w.Enemy({0.0f, kOnFloor}, program);
        ASSERT_TRUE(w.RunUntil([&] { return w.Flames() > 0; }, 6.0f));
        EXPECT_EQ(robot->Program().currentAction, EnemyRobotActions::wait);
        EXPECT_GT(robot->Program().actionTime, 99.9f);
        EXPECT_EQ(robot->Program().currentStep, 0);
    }
}

TEST(EnemyRobot, AJumpCarriesTheRollingSpeedOfTheMoveBeforeIt) {
    struct Case {
        const char* program;
        bool running;
    };
    for (const Case c : {Case{"wait0.1,move6:1.21:0.5,jump30:1.21:1,wait100", true},
                         Case{"wait0.1,wait0.5,jump30:1.21:1,wait100", false}}) {
        SCOPED_TRACE(c.program);
        EnemyRobotWorld w;
        EnemyRobot* robot = w.Enemy({0.0f, kOnFloor}, c.program);
        ASSERT_TRUE(w.RunUntil([&] { return robot->Motion().timeOfLastJump > 0.0f; }, 3.0f));
        w.Step();
        const Vec2 v = robot->_body->Velocity();
        EXPECT_GT(v.y, 40.0f);
        if (c.running)
            EXPECT_GT(v.x, 8.0f);
        else
            EXPECT_NEAR(v.x, 0.0f, 0.5f);
    }
}

// A jump from standing still rises 50^2 / 2g and lands 2 * 50 / g later (g = 9.81 x 9.8): inside the
// jump step's 1.5 s, so the step ends on the landing and the program goes on.
TEST(EnemyRobot, AJumpRisesAboutThirteenAndLandsAboutASecondLater) {
    EnemyRobotWorld w;
    EnemyRobot* robot = w.Enemy({0.0f, kOnFloor}, "wait0.1,wait0.5,jump0:1.21:1,wait100");
    ASSERT_TRUE(w.RunUntil([&] { return robot->Motion().timeOfLastJump > 0.0f; }, 3.0f));
    const float takeOff = robot->Motion().timeOfLastJump;
    float rise = 0.0f;
    ASSERT_TRUE(w.RunUntil(
        [&] {
            rise = std::max(rise, robot->_body->Position().y - kOnFloor);
            return robot->_body->Position().y < kOnFloor + 0.05f;
        },
        3.0f));
    const float fall = 9.81f * EnemyRobot::gScale;
    EXPECT_NEAR(rise, 50.0f * 50.0f / (2.0f * fall), 0.05f * 13.0f);
    EXPECT_NEAR(w.Now() - takeOff, 2.0f * 50.0f / fall, 0.05f * 1.04f);
    w.Run(0.1f);
    EXPECT_EQ(robot->Program().currentAction, EnemyRobotActions::wait);
    EXPECT_GT(robot->Program().actionTime, 99.0f) << "the jump step ended on the landing";
}

// A running jump from the floor onto a ledge 6 up, as designers write it: it lands there the first time.
TEST(EnemyRobot, AMoveAndAJumpOntoALedgeSixUpSucceedAtTheFirstTry) {
    EnemyRobotWorld w;
    w.Box("ledge", {24.0f, 3.0f}, {20.0f, 6.0f}, 0.0f, "landable");
    EnemyRobot* robot = w.Enemy({0.0f, kOnFloor}, "wait0.1,move8:1.21:0.6,jump18:7.21:2,wait100");
    int takeOffs = 0;
    float lastTakeOff = 0.0f;
    const bool done = w.RunUntil(
        [&] {
            if (robot->Motion().timeOfLastJump != lastTakeOff) {
                lastTakeOff = robot->Motion().timeOfLastJump;
                ++takeOffs;
            }
            return robot->Program().actionTime > 99.0f;
        },
        6.0f);
    ASSERT_TRUE(done) << "the program never got past the jump";
    EXPECT_EQ(takeOffs, 1);
    EXPECT_TRUE(robot->Motion().onGround);
    EXPECT_NEAR(robot->_body->Position().y, 6.0f + kOnFloor, 0.05f) << "on the ledge";
}

TEST(EnemyRobot, RobotThatStartsHiddenWaitsThreeSeconds) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        EnemyRobotWorld w;
        EnemyRobot* robot = w.Enemy({0.0f, kOnFloor}, "move-20:1.21:0.5");
        robot->Find<engine::SpriteRenderer>()->SetEnabled(!hidden);
        ASSERT_TRUE(
            w.RunUntil([&] { return robot->Program().currentAction == EnemyRobotActions::move; }, 4.0f));
        EXPECT_NEAR(w.Now(), hidden ? 3.0f : 0.02f, 0.03f);
    }
}

TEST(EnemyRobot, FacesThePlayerRobotFromOneAndAHalfToFifteenSecondsAfterABump) {
    EnemyRobotWorld w;
    // Pressed against a wall on its right, the robot steers right for good and so faces right.
    w.Box("wall", {3.5f, 3.0f}, {1.0f, 6.0f});
    // A kinematic player robot rams it and bounces off to the left for good.
    w.Player({-6.0f, kOnFloor}, engine::Body2D::Type::Kinematic);
    EnemyRobot* robot = w.Enemy({1.75f, kOnFloor}, "wait0.1,move30:1.21:0.5");
    w.Step();
    robot->timeOfNextShot = 1e9f;
    w.playerBody->SetVelocity({20.0f, 0.0f});
    ASSERT_TRUE(w.RunUntil([&] { return robot->timeWhenLastHit > 0.0f; }, 2.0f));
    const float bump = robot->timeWhenLastHit;
    const auto* sprite = robot->Find<engine::SpriteRenderer>();
    for (const auto& [after, mirrored] :
         {std::pair{1.4f, false}, {1.6f, true}, {14.9f, true}, {15.1f, false}}) {
        SCOPED_TRACE(after);
        w.RunUntil([&] { return w.Now() >= bump + after; }, 20.0f);
        EXPECT_EQ(sprite->FlipX(), mirrored);
    }
    EXPECT_EQ(robot->timeWhenLastHit, bump);
}

TEST(EnemyRobot, GroundDriveOnlyNearUprightWhateverTheTurnsOfTheBody) {
    struct Case {
        float rotation;
        bool drives;
    };
    for (const Case c : {Case{-10, true}, Case{710, true}, Case{-100, false}, Case{620, false}}) {
        SCOPED_TRACE(c.rotation);
        EnemyRobotWorld w;
        const Vec2 at{0.0f, 20.0f};
        // A surface right under the robot's wheels, along its own down.
        const float r = c.rotation * std::numbers::pi_v<float> / 180.0f;
        const Vec2 down{std::sin(r), -std::cos(r)};
        w.Box("surface", at + down * 2.25f, {20.0f, 2.0f}, c.rotation);
        EnemyRobot* robot = w.Enemy(at, "wait0.1,move-50:20:0.5");
        robot->Find<engine::Body2D>()->SetRotation(c.rotation);
        w.Run(0.4f);
        ASSERT_TRUE(robot->Motion().onGround);
        // The wheels' drive sets the rolling animation's speed; a robot on its side slides along the
        // surface undriven.
        EXPECT_EQ(robot->Find<engine::AnimationController>()->GetFloat("speed") > 1.0f, c.drives);
    }
}

TEST(EnemyRobot, ClingsToMetalOnlyWithMagneticBoots) {
    struct Case {
        const char* tag;
        bool boots;
        bool clings;
    };
    for (const Case c :
         {Case{"metal", true, true}, Case{"metal", false, false}, Case{"landable", true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.tag << (c.boots ? " with boots" : ""));
        EnemyRobotWorld w;
        // A wall on the robot's left, which is its floor.
        const Vec2 at{0.0f, 20.0f};
        w.Box("wall", at + Vec2{-2.25f, 0.0f}, {2.0f, 20.0f}, 0.0f, c.tag);
        EnemyRobot* robot = w.Enemy(at, "wait0.1,move0:40:0.5");
        robot->gotMagneticBoots = c.boots;
        robot->Find<engine::Body2D>()->SetRotation(270.0f);
        w.Run(0.5f);
        EXPECT_EQ(robot->Motion().usingMagnetism, c.clings);
        if (c.clings) {
            // Up the wall, held to it against gravity.
            EXPECT_GT(robot->_body->Velocity().y, 5.0f);
            EXPECT_EQ(robot->_body->GravityScale(), 0.0f);
        } else {
            EXPECT_LT(robot->_body->Velocity().y, 0.0f);
        }
    }
}

TEST(EnemyRobot, TurnsInTheAirToLandSquareOnLandableSurfaces) {
    struct Case {
        const char* tag;
        float slope;
        float landsAt;
    };
    for (const Case c : {Case{"landable", 20, 20}, Case{"mirror", -30, 330}, Case{"Untagged", 20, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.tag << " " << c.slope);
        EnemyRobotWorld w;
        w.Box("slope", {0.0f, 10.0f}, {30.0f, 2.0f}, c.slope, c.tag);
        EnemyRobot* robot = w.Enemy({0.0f, 20.0f}, "wait100");
        w.Step();
        // Its turn as it comes down, before the surface's own push turns it.
        float lastInAir = 0.0f;
        ASSERT_TRUE(w.RunUntil(
            [&] {
                if (!robot->Motion().onGround) lastInAir = robot->_body->Rotation();
                return robot->Motion().onGround;
            },
            5.0f));
        EXPECT_NEAR(engine::MathUtil::Repeat(lastInAir + 180.0f, 360.0f) - 180.0f,
                    c.landsAt > 180.0f ? c.landsAt - 360.0f : c.landsAt, 2.0f);
    }
}

// Placed with its centre inside a landable wall and at rest, its look-ahead ray is a test at one point:
// it finds the wall but no normal, and a zero normal turns nothing.
TEST(EnemyRobot, AtRestInsideALandableSurfaceItKeepsItsTurn) {
    EnemyRobotWorld w;
    w.Box("wall", {0.0f, 20.0f}, {0.5f, 6.0f}, 0.0f, "landable");
    EnemyRobot* robot = w.Enemy({0.0f, 20.0f}, "wait100");
    auto* body = robot->Find<engine::Body2D>();
    body->SetRotation(30.0f);
    body->SetFixedRotation(true); // pushed out of the wall, it turns only by its own code
    w.Step();
    ASSERT_FALSE(robot->Motion().onGround);
    EXPECT_NEAR(body->Rotation(), 30.0f, 0.01f);
}

TEST(EnemyRobot, ExceptionZonesApplyWhileTheProgramIsStunned) {
    EnemyRobotWorld w;
    // While the first pause runs the counter stands at 1; the zone sends the program to the last wait.
    EnemyRobot* robot = w.Enemy({0.0f, kOnFloor}, "wait1,wait100,wait7");
    robot->Zones().exceptionZones = "15:0:25:5:1:1:2";
    w.Step();
    robot->ItemShotByEnemy({1.0f, 0.0f});
    robot->_body->SetPosition({20.0f, kOnFloor});
    w.Run(0.5f);
    ASSERT_GT(robot->robotStunnedUntil, w.Now());
    EXPECT_EQ(robot->Program().actionTime, 7.0f);
    EXPECT_EQ(robot->Program().currentStep, 0);
}

TEST(EnemyRobot, SelfDestructionExplodesOnceWithoutAKill) {
    // A destination too small to stop at makes the robot overshoot back and forth.
    for (const char* program : {"wait0.1,move3:1.21:0.001", "wait0.1,destruct,destruct"}) {
        SCOPED_TRACE(program);
        EnemyRobotWorld w;
        w.Player({-40.0f, kOnFloor});
        w.Enemy({0.0f, kOnFloor}, program);
        ASSERT_TRUE(w.RunUntil([&] { return w.Robots() == 0; }, 10.0f));
        EXPECT_EQ(w.Named("EnemyRobotExplosion").size(), 1u);
        EXPECT_EQ(w.Named("ShotObject-enemyRobot").size(), 1u);
        EXPECT_EQ(Kills(w), 0);
        EXPECT_TRUE(Pacifist(w));
    }
}

TEST(EnemyRobot, LastHitCountsOneKillEvenWhenTwoBoltsHitInOneStep) {
    EnemyRobotWorld w;
    w.Player({-40.0f, kOnFloor});
    EnemyRobot* robot = w.Enemy({0.0f, kOnFloor}, "wait100");
    w.Step();
    ASSERT_TRUE(Pacifist(w));
    while (robot->enemyRobotHealth > 1) robot->ItemShot({25.0f, 0.0f});
    ASSERT_EQ(robot->enemyRobotHealth, 1);
    EXPECT_EQ(Kills(w), 0);
    robot->ItemShot({25.0f, 0.0f});
    robot->ItemShot({25.0f, 0.0f});
    w.Step();
    EXPECT_EQ(w.Robots(), 0u);
    EXPECT_EQ(Kills(w), 1);
    EXPECT_FALSE(Pacifist(w));
    EXPECT_EQ(w.Named("EnemyRobotExplosion").size(), 1u);
    EXPECT_EQ(w.Named("ShotObject-enemyRobot").size(), 1u);
}

TEST(EnemyRobot, HitsStunAndPushItWhileItsHitStatePlays) {
    struct Case {
        const char* name;
        bool byEnemy;
        bool onMovingPlatform;
    };
    for (const Case c : {Case{"bolt", false, false}, Case{"enemy projectile", true, false},
                         Case{"bolt on a moving platform", false, true}}) {
        SCOPED_TRACE(c.name);
        EnemyRobotWorld w;
        EnemyRobot* robot = w.Enemy({0.0f, kOnFloor}, "wait0.1,wait100");
        auto* animator = robot->Find<engine::AnimationController>();
        w.Run(0.2f);
        animator->SetBool("onMovingPlatform", c.onMovingPlatform);
        const float waitLeft = robot->Program().actionTime;
        const Vec2 push{25.0f, 0.0f};
        if (c.byEnemy)
            robot->ItemShotByEnemy(push);
        else
            robot->ItemShot(push);
        EXPECT_EQ(robot->enemyRobotHealth, c.byEnemy ? 8 : 7);
        EXPECT_FALSE(robot->canBeDisabledWhenOutOfRange);
        w.Step();
        // A force of 20 for one step, much of it taken by the floor's friction.
        EXPECT_GT(robot->_body->Velocity().x, 0.1f);
        EXPECT_EQ(animator->CurrentStateName(), "hit");
        EXPECT_TRUE(robot->hit->IsPlaying());
        // The program holds still for the 2 s of the stun; then the hit state ends and the robot may be
        // culled again, unless it rides a moving platform.
        w.Run(1.9f);
        EXPECT_EQ(robot->Program().actionTime, waitLeft);
        EXPECT_EQ(animator->CurrentStateName(), "hit");
        w.Run(0.3f);
        EXPECT_LT(robot->Program().actionTime, waitLeft);
        EXPECT_EQ(animator->CurrentStateName(), "idle");
        EXPECT_EQ(robot->canBeDisabledWhenOutOfRange, !c.onMovingPlatform);
    }
}

} // namespace
