// The slug from its template in the arena: it never aims by itself, curls up after a hit and lets shots
// bounce off (each bounce keeps it curled up 2.5 s longer), and its touch hurts the robot (Zarbo.json,
// three colliders) once and throws it back.

#include "ArenaWorld.h"

#include "engine/animation/AnimationController.h"
#include "game/enemies/EnemySlug.h"
#include "game/spawning/EnemyProjectile.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;
using namespace game::testing;

namespace {

constexpr float kSlugOnFloor = 0.9f;

bool Curled(const EnemySlug& slug) {
    return slug.animation->CurrentClipName() == "block";
}

TEST(EnemySlugTest, NeverAimsAtTheRobotByItselfButFiresAProgrammedShot) {
    ArenaWorld w;
    // In front of it, well within a scorpion's range and cone.
    w.HoldRobotAt({-15.0f, 3.0f});
    auto* slug = w.Spawn<EnemySlug>("EnemySlug", {0.0f, kSlugOnFloor});
    slug->Program().moveProgram = "wait6,fire90,wait100";
    bool aimed = false;
    w.RunUntil(
        [&] {
            aimed = aimed || slug->animation->GetBool("getReadyToFire");
            return !w.world.FindAll<EnemyProjectile>().empty();
        },
        5.9f);
    EXPECT_FALSE(aimed);
    EXPECT_EQ(slug->gunSensorRange, 0.0f);
    ASSERT_TRUE(w.RunUntil([&] { return !w.world.FindAll<EnemyProjectile>().empty(); }, 1.0f));
    const engine::Vec2 v = w.world.FindAll<EnemyProjectile>().front()->Find<engine::Body2D>()->Velocity();
    EXPECT_NEAR(v.x, -EnemyScorpion::projectileSpeed, 0.01f);
}

TEST(EnemySlugTest, AHitCurlsItUpAndEveryShotThatBouncesOffKeepsItCurledTwoAndAHalfSecondsLonger) {
    ArenaWorld w(2);
    w.HoldRobotAt({40.0f, 1.41f});
    auto* slug = w.Spawn<EnemySlug>("EnemySlug", {0.0f, kSlugOnFloor});
    slug->Program().moveProgram = "wait1000";
    w.Run(0.5f);
    ASSERT_EQ(slug->enemyRobotHealth, 5);
    slug->ItemShot({25.0f, 0.0f});
    EXPECT_EQ(slug->enemyRobotHealth, 4);
    // Stunned for 3 s in its hit state, where shots bounce off already.
    w.Run(1.0f);
    slug->ItemShot({25.0f, 0.0f});
    EXPECT_EQ(slug->enemyRobotHealth, 4);
    ASSERT_TRUE(w.RunUntil([&] { return Curled(*slug); }, 3.0f));
    const float curledAt = w.Now();
    w.Run(2.0f);
    slug->ItemShot({25.0f, 0.0f}); // now ends at curledAt + 4.5
    w.Run(2.0f);
    slug->ItemShot({25.0f, 0.0f}); // now ends at curledAt + 6.5
    EXPECT_EQ(slug->enemyRobotHealth, 4);
    ASSERT_TRUE(w.RunUntil([&] { return !Curled(*slug); }, 4.0f));
    EXPECT_NEAR(w.Now() - curledAt, 6.5f, 0.1f);
    // Uncurled, it takes hits again.
    slug->ItemShot({25.0f, 0.0f});
    EXPECT_EQ(slug->enemyRobotHealth, 3);
}

TEST(EnemySlugTest, AStaleUnblockDoesNotEndTheNextBlockAtOnce) {
    ArenaWorld w;
    w.HoldRobotAt({40.0f, 1.41f});
    auto* slug = w.Spawn<EnemySlug>("EnemySlug", {0.0f, kSlugOnFloor});
    slug->Program().moveProgram = "wait1000";
    w.Run(0.5f);
    slug->animation->SetTrigger("unblock");
    slug->ItemShot({25.0f, 0.0f});
    ASSERT_TRUE(w.RunUntil([&] { return Curled(*slug); }, 3.5f));
    const float curledAt = w.Now();
    ASSERT_TRUE(w.RunUntil([&] { return !Curled(*slug); }, 3.0f));
    EXPECT_NEAR(w.Now() - curledAt, 2.5f, 0.1f);
}

TEST(EnemySlugTest, ItsTouchHurtsTheRobotFiveOnceAndThrowsItBack) {
    ArenaWorld w(0);
    w.Step();
    const engine::Vec2 robotAt = w.robotBody->Position();
    // Touching the robot's box and its right wheel.
    auto* slug = w.Spawn<EnemySlug>("EnemySlug", {robotAt.x + 2.1f, kSlugOnFloor});
    slug->Program().moveProgram = "wait1000";
    w.Step();
    EXPECT_EQ(w.controller->robotHealth, 95);
    EXPECT_LT(w.robotBody->Velocity().x, -2.0f);
    w.Run(1.0f);
    EXPECT_EQ(w.controller->robotHealth, 95);
}

TEST(EnemySlugTest, ATouchAtItsVeryCentreThrowsTheRobotNowhereButStillHurts) {
    ArenaWorld w(0);
    w.Step();
    const engine::Vec2 robotAt = w.robotBody->Position();
    auto* slug = w.Spawn<EnemySlug>("EnemySlug", robotAt);
    slug->Program().moveProgram = "wait1000";
    w.Step();
    EXPECT_EQ(w.controller->robotHealth, 95);
    const engine::Vec2 v = w.robotBody->Velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << v.x << ", " << v.y;
}

} // namespace
