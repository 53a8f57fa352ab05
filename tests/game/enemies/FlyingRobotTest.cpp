// What the dragonfly, the bat, the wasp and the tracker share, each from its own template: the
// difficulty columns and values of each kind, blocked and zero-length moves, the hidden start, the
// kill and the death state, and backing off from contacts.

#include "FlyingRobotWorld.h"

#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/EnemyTypes.h"
#include "game/common/MedalTypes.h"
#include "game/enemies/RobotDragonfly.h"
#include "game/enemies/RobotDragonflyActions.h"
#include "game/enemies/RobotTracker.h"
#include "game/level/ShotObject.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;
using namespace game::testing;
using engine::Vec2;

namespace {

const char* const kKinds[] = {"RobotDragonfly", "RobotBat", "RobotWasp", "RobotTracker"};
// Every flying robot's actions have the same values.
constexpr int kMove = RobotDragonflyActions::move;
constexpr int kWait = RobotDragonflyActions::wait;

// The player robot far out of every range.
constexpr Vec2 kFarAway{-400.0f, 1.5f};

TEST(FlyingRobot, EachKindAppliesItsOwnDifficultyColumnThenItsOwnValues) {
    struct Case {
        const char* kind;
        int difficulty; // -1: no key in the store (easy); -7: a stored -7
        int health;
        float interval, stun, range, cone;
    };
    // A value outside 0 to 3 is not clamped to the nearest end: a stored 9 gives the dragonfly 9
    // health and 0.75 between shots, the same row as 2, not the 10 and 0.5 of 3.
    const Case cases[] = {
        {"RobotDragonfly", 0, 5, 2, 1.0f, 45, 75},     {"RobotDragonfly", -1, 7, 1, 0.8f, 45, 75},
        {"RobotDragonfly", 2, 9, 0.75f, 0.6f, 50, 75}, {"RobotDragonfly", 3, 10, 0.5f, 0.4f, 50, 75},
        {"RobotDragonfly", 9, 9, 0.75f, 0.6f, 50, 75}, {"RobotBat", 0, 5, 2.5f, 2.0f, 40, 70},
        {"RobotBat", 1, 7, 1.5f, 1.4f, 45, 70},        {"RobotBat", 3, 10, 1.0f, 0.7f, 50, 80},
        {"RobotBat", -7, 8, 1.25f, 1.0f, 50, 75},      {"RobotWasp", 0, 8, 2, 1.2f, 40, 65},
        {"RobotWasp", 2, 10, 0.9f, 0.6f, 50, 75},      {"RobotWasp", 3, 11, 0.6f, 0.4f, 50, 75},
        {"RobotTracker", 0, 6, 5, 1.0f, 30, 150},      {"RobotTracker", 1, 8, 3, 0.7f, 40, 165},
        {"RobotTracker", 3, 10, 1, 0.2f, 45, 180},     {"RobotTracker", 4, 9, 1, 0.4f, 45, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " at " << c.difficulty);
        // A fresh world for each row, since its constructor stores the difficulty and that must be
        // there before the robot starts.
        FlyingRobotWorld w(c.difficulty);
        w.Player(kFarAway);
        FlyingRobot* robot = w.Enemy(c.kind, {0.0f, 10.0f}, "wait100");
        w.Step();
        EXPECT_EQ(robot->dragonflyHealth, c.health);
        EXPECT_FLOAT_EQ(robot->firingInterval, c.interval);
        EXPECT_FLOAT_EQ(robot->stunDuration, c.stun);
        EXPECT_FLOAT_EQ(robot->gunSensorRange, c.range);
        EXPECT_FLOAT_EQ(robot->aimWidth, c.cone);
    }

    struct Values {
        const char* kind;
        EnemyTypes type;
        float speed, smooth, recoil;
        engine::Vec3 muzzle;
        Vec2 focus;
    };
    for (const Values& v :
         {Values{"RobotDragonfly", EnemyTypes::dragonfly, 5, 0.75f, 20, {-3.2f, -3.7f, 0}, {-1, -1}},
          Values{"RobotBat", EnemyTypes::bat, 7, 1, 16, {-1.2f, -2.4f, 0}, {-1, -1}},
          Values{"RobotWasp", EnemyTypes::wasp, 13, 0.3f, 24, {-4.2f, -5.5f, 0}, {-1, -1}},
          Values{"RobotTracker", EnemyTypes::tracker, 4, 0.5f, 10, {-1, -2, 0}, {0, -1}}}) {
        SCOPED_TRACE(v.kind);
        FlyingRobotWorld w;
        w.Player(kFarAway);
        // Scene data cannot change what the start-up sets.
        FlyingRobot* robot = w.Enemy(v.kind, {0.0f, 10.0f}, "wait100", [](engine::SceneObject& o) {
            o.Find<FlyingRobot>()->Program().speed = 99.0f;
        });
        // The type is right before the first tick. The speed is read only after it, when the
        // start-up has replaced the 99 set above.
        EXPECT_EQ(robot->thisEnemyType, static_cast<int>(v.type));
        w.Step();
        EXPECT_FLOAT_EQ(robot->Program().speed, v.speed);
        EXPECT_FLOAT_EQ(robot->moveSmoothTime, v.smooth);
        EXPECT_FLOAT_EQ(robot->recoilWhenHit, v.recoil);
        EXPECT_EQ(robot->positionOfMuzzel, v.muzzle);
        // Flipping mirrors x and leaves y: the dragonfly's muzzle at (-3.2, -3.7) moves to (3.2,
        // -3.7). The tracker's focus (0, -1) points straight down and stays equal to itself.
        EXPECT_EQ(robot->positionOfMuzzelWhenFlipped, (engine::Vec3{-v.muzzle.x, v.muzzle.y, 0}));
        EXPECT_EQ(robot->aimFocus, v.focus);
        EXPECT_EQ(robot->aimFocusWhenFlipped, (Vec2{-v.focus.x, v.focus.y}));
        // The offset is checked only where the template carries this component. The wasp has 90,
        // any other kind that carries it 135.
        if (auto* dragonfly = robot->Owner().Find<RobotDragonfly>()) {
            EXPECT_FLOAT_EQ(dragonfly->bulletRotationOffset, v.type == EnemyTypes::wasp ? 90.0f : 135.0f);
        }
    }
}

TEST(FlyingRobot, AMoveWhosePathAPlatformBlocksEndsOnTheFirstStepItIsFlown) {
    for (const char* kind : kKinds) {
        for (const bool wall : {true, false}) {
            SCOPED_TRACE(::testing::Message() << kind << (wall ? " behind a wall" : " in the open"));
            FlyingRobotWorld w;
            w.Player(kFarAway);
            // The wall spans x 7.5 to 8.5 and y -5 to 25, so it cuts the straight path from x 0 to
            // x 20 at height 10.
            if (wall) w.Platform("wall", {8.0f, 10.0f}, {1.0f, 30.0f});
            FlyingRobot* robot = w.Enemy(kind, {0.0f, 10.0f}, "move20:10:1,wait100");
            // Stops on the tick that enters the move, before any of it has been flown, so the
            // single step below is the first one that can find the wall.
            ASSERT_TRUE(w.RunUntil([&] { return robot->Program().currentAction == kMove; }, 0.1f));
            EXPECT_EQ(FlyingRobotWorld::Clip(*robot), "idle");
            w.Step();
            // A blocked move gives way to the next step of the program, here wait100. In the open
            // the same move goes on.
            EXPECT_EQ(robot->Program().currentAction, wall ? kWait : kMove);
            w.Run(1.0f);
            // One second later the robot in the open has left its start, and the blocked one is
            // still within half a unit of it.
            EXPECT_EQ(robot->GetTransform().Position().x > 0.5f, !wall);
        }
    }
}

TEST(FlyingRobot, AMoveToWhereTheRobotAlreadyIsWantsNoVelocity) {
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        FlyingRobotWorld w;
        w.Player(kFarAway);
        // The target equals the start and the radius is 0, so the direction has no length.
        // Dividing by that length would give NaN, which would then spread from the velocity to the
        // position.
        FlyingRobot* robot = w.Enemy(kind, {0.0f, 10.0f}, "move0:10:0");
        w.Run(1.0f);
        const Vec2 v = robot->_body->Velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_EQ(v, Vec2{});
        EXPECT_EQ(robot->GetTransform().Position().xy(), (Vec2{0.0f, 10.0f}));
    }
}

TEST(FlyingRobot, AHiddenRobotWaitsOneAndAHalfSecondsBeforeStepZero) {
    for (const char* kind : {"RobotDragonfly", "RobotTracker"}) {
        for (const bool hidden : {true, false}) {
            SCOPED_TRACE(::testing::Message() << kind << (hidden ? " hidden" : " shown"));
            FlyingRobotWorld w;
            w.Player(kFarAway);
            FlyingRobot* robot = w.Enemy(kind, {0.0f, 10.0f}, "move-10:10:0.5", [&](engine::SceneObject& o) {
                // The sprite has to be switched off before the first tick, because that is when
                // the robot chooses between the hidden wait and step 0.
                o.Find<engine::SpriteRenderer>()->SetEnabled(!hidden);
            });
            w.Step();
            if (!hidden) {
                EXPECT_EQ(robot->Program().currentAction, kMove);
                continue;
            }
            EXPECT_EQ(robot->Program().currentAction, kWait);
            // With the step above this makes 1.46 seconds, still inside the wait. The next 0.1
            // brings it to 1.56, past the one and a half.
            w.Run(1.44f);
            EXPECT_EQ(robot->Program().currentAction, kWait);
            w.Run(0.1f);
            EXPECT_EQ(robot->Program().currentAction, kMove);
        }
    }
}

TEST(FlyingRobot, TheKillCountsAtTheFatalHitAndTheRobotGoesWhenItsDeathStateIsLeft) {
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        FlyingRobotWorld w(0);
        w.Player(kFarAway);
        FlyingRobot* robot = w.Enemy(kind, {0.0f, 10.0f}, "wait100");
        // The robot is destroyed during this test and a plain pointer would dangle. The Ref turns
        // false instead, which is how the end is detected.
        const engine::Ref<FlyingRobot> alive = robot;
        w.Step();
        const int type = robot->thisEnemyType;
        auto kills = [&] { return w.controller->levelStats.enemiesKilled[static_cast<std::size_t>(type)]; };
        const int health = robot->dragonflyHealth;
        // One hit fewer than the health, so a dragonfly with 5 takes four here. It is hurt, but
        // nothing may be counted yet.
        for (int i = 1; i < health; ++i) robot->ItemShot({25.0f, 0.0f});
        EXPECT_EQ(kills(), 0);
        w.Run(0.1f);
        EXPECT_EQ(FlyingRobotWorld::Clip(*robot), "hit");
        // The first of these is the fatal hit. The other two strike a robot that is already dying,
        // one of them as an enemy's shot, and must not count the kill again.
        robot->ItemShot({25.0f, 0.0f});
        robot->ItemShot({25.0f, 0.0f});
        robot->ItemShotByEnemy({25.0f, 0.0f});
        EXPECT_EQ(kills(), 1);
        EXPECT_FALSE(w.controller->levelStats.medalsWon[static_cast<std::size_t>(MedalTypes::pacifist)]);
        // The player is some 400 units away, so a dying robot that could still be disabled for its
        // distance might never finish its death state.
        EXPECT_FALSE(robot->canBeDisabledWhenOutOfRange);
        w.Run(0.5f);
        ASSERT_TRUE(alive);
        EXPECT_EQ(FlyingRobotWorld::Clip(*robot), "die");
        // Half a second after the fatal hit the death clip still plays and there is no debris. By
        // 0.9 seconds the robot is gone and has left exactly one ShotObject.
        EXPECT_TRUE(w.Live<ShotObject>().empty());
        w.Run(0.4f);
        EXPECT_FALSE(alive);
        EXPECT_EQ(w.Live<ShotObject>().size(), 1u);
        EXPECT_EQ(kills(), 1);
    }
}

TEST(FlyingRobot, ADestructStepKillsWithoutCountingAKill) {
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        FlyingRobotWorld w;
        w.Player(kFarAway);
        // The destruct step comes after 0.1 seconds, so at 0.3 the robot is in its death state
        // with health 0. The last wait is never reached.
        const engine::Ref<FlyingRobot> robot = w.Enemy(kind, {0.0f, 10.0f}, "wait0.1,destruct,wait100");
        w.Run(0.3f);
        ASSERT_TRUE(robot);
        EXPECT_EQ(robot->dragonflyHealth, 0);
        EXPECT_EQ(FlyingRobotWorld::Clip(*robot), "die");
        w.Run(1.0f);
        EXPECT_FALSE(robot);
        // No kind's counter may move, not only the one for this robot.
        for (int kills : w.controller->levelStats.enemiesKilled) EXPECT_EQ(kills, 0);
    }
}

TEST(FlyingRobot, ABumpBacksTheRobotOffAndTheTrackerAlsoSkipsTheStepAfterItsWait) {
    for (const char* kind : kKinds) {
        for (const bool bump : {true, false}) {
            SCOPED_TRACE(::testing::Message() << kind << (bump ? " bumped" : " left alone"));
            FlyingRobotWorld w;
            w.Player(kFarAway);
            FlyingRobot* robot = w.Enemy(kind, {0.0f, 12.0f}, "wait0.5,move0:-60:0.5,wait100");
            // A ceiling a little into the robot's top: the contact begins on the first step.
            const float top = robot->Owner().Find<engine::Collider>()->Bounds().Max().y;
            // The ceiling is 2 high, so a centre 0.9 above the robot's top puts its underside 0.1
            // below that top. A larger gap would leave no contact at the start.
            if (bump) w.Platform("ceiling", {0.0f, top + 0.9f}, {40.0f, 2.0f});
            w.Run(0.2f);
            const ProgramState& program = robot->Program();
            if (bump) {
                // The bump comes from above, so the robot backs off downwards from its height of
                // 12. This is read at 0.2 seconds, while the first wait is still running, and the
                // tolerance covers the random scatter.
                EXPECT_NEAR(program.stepDestination.y, 12.0f - FlyingRobot::backOffDistance,
                            FlyingRobot::backOffScatter + 0.1f);
                EXPECT_FLOAT_EQ(program.stepDestinationAcceptableRadius, FlyingRobot::backOffRadius);
            }
            // At 0.6 seconds the first wait of 0.5 is over. The move's target is 72 units below,
            // so a robot that took that step is still flying it.
            w.Run(0.4f);
            const bool skipped = bump && kind == std::string("RobotTracker");
            EXPECT_EQ(program.currentAction, skipped ? kWait : kMove);
            // Being in a wait does not prove the skip, since the program also starts with one.
            // More than 99 on the action time can only be wait100, the step after the move.
            if (skipped) {
                EXPECT_GT(program.actionTime, 99.0f);
            }
        }
    }
}

} // namespace
