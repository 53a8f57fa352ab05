// The dragonfly, the bat and the wasp from their templates: hovering and firing in the firing posture,
// the bolts they fire, and their facing after a hit.

#include "FlyingRobotWorld.h"

#include "engine/core/MathUtil.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/RobotDragonfly.h"
#include "game/enemies/RobotDragonflyActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace game;
using namespace game::testing;
using engine::Vec2;

namespace {

const char* const kDragonflies[] = {"RobotDragonfly", "RobotBat", "RobotWasp"};

TEST(RobotDragonfly, InTheFiringPostureAMoveNeverEndsAndTheRobotHoversAtItsPoint) {
    // Within a hundredth of the point the robot stops dead; further off it heads there at its speed.
    // Whether a step lands within that hundredth is down to the approach: the fast wasp keeps circling.
    for (const char* kind : kDragonflies) {
        for (const Vec2 point : {Vec2{0.005f, 10.005f}, Vec2{1.5f, 11.0f}}) {
            SCOPED_TRACE(::testing::Message() << kind << " to " << point.x << ", " << point.y);
            FlyingRobotWorld w;
            w.Player({-400.0f, 1.5f});
            const std::string program =
                "readytofire,move" + std::to_string(point.x) + ":" + std::to_string(point.y) + ":5,wait100";
            RobotDragonfly* robot = w.Enemy<RobotDragonfly>(kind, {0.0f, 10.0f}, program);
            ASSERT_TRUE(w.RunUntil([&] { return FlyingRobotWorld::Clip(*robot) == "firePosition"; }, 0.2f));
            // The robot is within the move's radius all along, where "idle" would end it at once.
            float closest = 100.0f;
            while (FlyingRobotWorld::Clip(*robot) == "firePosition") {
                EXPECT_EQ(robot->Program().currentAction, RobotDragonflyActions::move);
                const float off = (robot->GetTransform().Position().xy() - point).Length();
                closest = std::min(closest, off);
                w.Step();
                ASSERT_LT(w.Now(), 3.0f);
                if (off < 0.01f) {
                    EXPECT_EQ(robot->_body->Velocity(), Vec2{});
                }
            }
            EXPECT_LT(closest, point.x < 1.0f ? 0.01f : 0.5f);
            w.Step();
            EXPECT_EQ(robot->Program().currentAction, RobotDragonflyActions::wait);
        }
    }
}

TEST(RobotDragonfly, InTheFiringPostureItFiresWheneverItsIntervalAndConeAllowEvenThroughPlatforms) {
    struct Case {
        const char* why;
        Vec2 player;
        bool slab; // a platform between the robot and the player robot
        int shots;
    };
    // At hard, 0.5 s apart from 0.75 s after the start: two shots in the posture's 1.5 s. Behind the
    // slab, the robot does not see the player robot from "idle" again; in the open it keeps coming back.
    for (const Case c : {Case{"below, behind a slab", {-6.0f, 1.5f}, true, 2},
                         Case{"above, out of the cone", {-3.2f, 30.0f}, true, 0},
                         Case{"below, in the open", {-6.0f, 1.5f}, false, 5}}) {
        SCOPED_TRACE(c.why);
        FlyingRobotWorld w(3);
        w.Player(c.player);
        if (c.slab) w.Platform("slab", {0.0f, 4.0f}, {40.0f, 1.0f});
        RobotDragonfly* robot =
            w.Enemy<RobotDragonfly>("RobotDragonfly", {0.0f, 10.0f}, "readytofire,wait100");
        w.Step();
        int shots = 0;
        float last = robot->timeOfNextShot;
        for (int i = 0; i < 4 * 50; ++i) {
            w.Step();
            if (robot->timeOfNextShot == last) continue;
            ++shots;
            last = robot->timeOfNextShot;
            EXPECT_EQ(FlyingRobotWorld::Clip(*robot), "firePosition");
        }
        if (c.slab) {
            EXPECT_EQ(shots, c.shots);
        } else {
            EXPECT_GE(shots, c.shots);
        }
    }
}

TEST(RobotDragonfly, ItsBoltsLeaveTheMuzzleAt40TowardThePlayerRobotOrAtTheFireStepsAngle) {
    struct Case {
        const char* kind;
        const char* program;
        Vec2 player;
        float angle; // of the bolt's flight, from straight up; NaN: toward the player robot
        float turn;  // of the bolt's picture
        bool mirrored;
    };
    const float toPlayer = std::nanf("");
    for (const Case c :
         {Case{"RobotDragonfly", "readytofire,wait100", {-20.0f, 1.5f}, toPlayer, -135.0f, false},
          Case{"RobotWasp", "readytofire,wait100", {-20.0f, 1.5f}, toPlayer, -90.0f, false},
          Case{"RobotBat", "readytofire,wait0.9,fire200,wait100", {-400.0f, 1.5f}, 200.0f, -135.0f, false},
          Case{"RobotBat", "readytofire,wait100", {20.0f, 1.5f}, toPlayer, 135.0f, true}}) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.program);
        FlyingRobotWorld w(2);
        w.Player(c.player);
        RobotDragonfly* robot = w.Enemy<RobotDragonfly>(c.kind, {0.0f, 20.0f}, c.program);
        ASSERT_TRUE(w.RunUntil([&] { return w.Bolts() > 0; }, 1.4f));
        const EnemyProjectile* bolt = w.Live<EnemyProjectile>().front();
        EXPECT_EQ(bolt->Owner().Parent(), w.projectiles);
        const engine::Body2D* body = bolt->Owner().Find<engine::Body2D>();
        EXPECT_EQ(bolt->playerBody.Get(), w.playerBody);
        const Vec2 muzzle = Vec2{0.0f, 20.0f} + robot->Muzzle();
        const float fireAngle =
            std::isnan(c.angle) ? engine::MathUtil::SignedAngle({0.0f, 1.0f}, c.player - muzzle) : c.angle;
        EXPECT_FLOAT_EQ(body->Velocity().Length(), 40.0f);
        EXPECT_NEAR(engine::MathUtil::SignedAngle({0.0f, 1.0f}, body->Velocity()),
                    engine::MathUtil::SignedAngle(
                        {0.0f, 1.0f}, engine::Vec2{-std::sin(fireAngle * engine::kRadiansPerDegree),
                                                   std::cos(fireAngle * engine::kRadiansPerDegree)}),
                    0.5f);
        // Fired in the step it was created, so it has flown one step from the muzzle.
        EXPECT_LT((body->Position() - body->Velocity() * 0.02f - muzzle).Length(), 0.05f);
        EXPECT_NEAR(engine::MathUtil::DeltaAngle(bolt->GetTransform().Angles().z, fireAngle + c.turn), 0.0f,
                    0.5f);
        EXPECT_EQ(bolt->Owner().Find<engine::SpriteRenderer>()->FlipX(), c.mirrored);
    }
}

TEST(RobotDragonfly, FromOneAndAHalfToSixSecondsAfterAHitItFacesThePlayerRobotUnlessThatIsWithinTwo) {
    struct Case {
        const char* kind;
        float dx; // of the player robot, kept while the robot flies right
        bool facesLeftInTheWindow;
    };
    for (const Case c : {Case{"RobotDragonfly", -3.0f, true}, Case{"RobotDragonfly", -1.5f, false},
                         Case{"RobotBat", -2.5f, true}, Case{"RobotWasp", -1.0f, false}}) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.dx);
        FlyingRobotWorld w(1);
        w.Player({-400.0f, 30.0f});
        RobotDragonfly* robot = w.Enemy<RobotDragonfly>(c.kind, {0.0f, 20.0f}, "move400:20:1");
        const auto follow = [&] { w.PlacePlayer({robot->GetTransform().Position().x + c.dx, 40.0f}); };
        // Clear of the start's own window (the last hit counts from time 0).
        for (int i = 0; i < 7 * 50; ++i) {
            w.Step();
            follow();
        }
        ASSERT_FALSE(robot->FacesLeft());
        robot->ItemShot({0.0f, 25.0f});
        const float hitAt = w.Now();
        while (w.Now() < hitAt + 7.0f) {
            w.Step();
            follow();
            const float since = w.Now() - hitAt;
            const bool left = robot->FacesLeft();
            const bool window = since > 1.55f && since < 5.98f;
            if (since > 1.0f && (window || since < 1.48f || since > 6.05f)) {
                EXPECT_EQ(left, window && c.facesLeftInTheWindow) << since;
            }
        }
        EXPECT_EQ(robot->GetTransform().LossyScale().xy(), robot->scaleWhenFlipped.xy());
    }
}

} // namespace
