// Scorpions and cockroaches from their templates in the arena: how they decide to shoot (programmed
// shots go anywhere, automatic ones need range, cone and a clear line), how a pending shot holds a move
// step, how a hit turns them toward the robot for a while, and how the fatal hit counts the kill at once
// while the enemy stays until its death animation is over.

#include "ArenaWorld.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/MathUtil.h"
#include "game/common/FacingByScale.h"
#include "game/enemies/EnemyCockroach.h"
#include "game/enemies/EnemyScorpionActions.h"
#include "game/enemies/EnemySlug.h"
#include "game/spawning/EnemyProjectile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace game;
using namespace game::testing;

namespace {

// Where a scorpion of radius 1 rests on the arena's floor.
constexpr float kScorpionOnFloor = 1.0f;
// Where a cockroach or slug (radius 1.2 at scale 0.75) rests there.
constexpr float kSmallOnFloor = 0.9f;

std::vector<EnemyProjectile*> Bolts(ArenaWorld& w) {
    std::vector<EnemyProjectile*> bolts = w.world.FindAll<EnemyProjectile>();
    std::erase_if(bolts, [](const EnemyProjectile* b) { return b->Owner().IsDestroying(); });
    return bolts;
}

bool FacesRight(const EnemyScorpion& enemy) {
    return FacingByScale::FacesRight(enemy.GetTransform());
}

TEST(EnemyScorpionTest, AProgrammedShotIgnoresRangeConeAndSightAndGoesAtItsAngle) {
    ArenaWorld w;
    // Far out of range, behind the scorpion and behind a wall.
    w.HoldRobotAt({55.0f, 1.41f});
    w.Box("wall", {20.0f, 5.0f}, {2.0f, 10.0f});
    auto* scorpion = w.Spawn<EnemyScorpion>("EnemyScorpion", {0.0f, kScorpionOnFloor});
    scorpion->Program().moveProgram = "wait0.5,fire45,wait100";
    ASSERT_TRUE(w.RunUntil([&] { return !Bolts(w).empty(); }, 2.0f));
    EXPECT_LT(w.Now(), 2.0f); // well before an automatic shot could come
    const engine::Vec2 v = Bolts(w).front()->Find<engine::Body2D>()->Velocity();
    EXPECT_NEAR(v.Length(), EnemyScorpion::projectileSpeed, 0.01f);
    EXPECT_NEAR(engine::MathUtil::SignedAngle({0.0f, 1.0f}, v), 45.0f, 0.01f);
    EXPECT_FALSE(scorpion->programmedFire);
}

TEST(EnemyScorpionTest, AnAutomaticShotNeedsTheRobotInRangeInTheConeAndInSightOfTheMuzzle) {
    struct Case {
        const char* name;
        engine::Vec2 robotAt;
        bool wallBetween;
        bool fires;
    };
    // The scorpion at the origin faces left; its cone looks up and to the left.
    const Case cases[] = {
        {"in front, in sight", {-20.0f, 1.41f}, false, true},
        {"in front, a platform between", {-20.0f, 1.41f}, true, false},
        {"behind", {20.0f, 1.41f}, false, false},
        {"out of range", {-50.0f, 1.41f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaWorld w;
        w.HoldRobotAt(c.robotAt);
        if (c.wallBetween) w.Box("wall", {-10.0f, 5.0f}, {2.0f, 10.0f});
        auto* scorpion = w.Spawn<EnemyScorpion>("EnemyScorpion", {0.0f, kScorpionOnFloor});
        scorpion->Program().moveProgram = "wait100";
        w.Run(EnemyScorpion::firstShotDelay - 0.1f);
        EXPECT_TRUE(Bolts(w).empty()); // not in the first three seconds
        const bool fired = w.RunUntil([&] { return !Bolts(w).empty(); }, 2.0f);
        EXPECT_EQ(fired, c.fires);
        EXPECT_EQ(scorpion->animation->GetBool("getReadyToFire"), false);
    }
}

TEST(EnemyScorpionTest, APendingShotHoldsAMoveStepWhichCarriesOnAfterwardsWithoutReloading) {
    ArenaWorld w;
    auto* scorpion = w.Spawn<EnemyScorpion>("EnemyScorpion", {0.0f, kScorpionOnFloor});
    w.HoldRobotAt({-42.0f, 9.0f});
    scorpion->Program().moveProgram = "wait0.1,move-30:1:1,wait100";
    w.Run(1.0f);
    const ProgramState& program = scorpion->Program();
    ASSERT_EQ(program.currentAction, EnemyScorpionActions::move);
    ASSERT_EQ(program.currentStep, 2);
    const float movedBy = scorpion->_body->Position().x;
    EXPECT_LT(movedBy, -3.0f);

    // Held: with the animation stopped in its walk, a shot asked for keeps the move from steering.
    scorpion->animation->SetEnabled(false);
    scorpion->animation->SetBool("getReadyToFire", true);
    w.Run(0.5f);
    EXPECT_EQ(scorpion->Motion().directionFromOnScreen, 0.0f);
    EXPECT_NEAR(scorpion->_body->Position().x, movedBy, 1.5f); // it coasts to a stop
    const float heldAt = scorpion->_body->Position().x;
    w.Run(0.5f);
    EXPECT_NEAR(scorpion->_body->Position().x, heldAt, 0.05f);
    EXPECT_EQ(program.currentAction, EnemyScorpionActions::move);
    EXPECT_EQ(program.currentStep, 2);

    // The shot is fired by the animation; then the same move goes on to its destination.
    scorpion->animation->SetEnabled(true);
    ASSERT_TRUE(w.RunUntil([&] { return !Bolts(w).empty(); }, 1.0f));
    EXPECT_EQ(program.currentStep, 2);
    EXPECT_EQ(program.stepDestination, (engine::Vec2{-30.0f, 1.0f}));
    ASSERT_TRUE(w.RunUntil([&] { return program.currentAction == EnemyScorpionActions::wait; }, 5.0f));
    EXPECT_NEAR(scorpion->_body->Position().x, -30.0f, 1.0f);
}

TEST(EnemyScorpionTest, AHitTurnsAScorpionTowardTheRobotFromOneAndAHalfToFifteenSecondsButNotASlug) {
    struct Case {
        const char* templateName;
        bool turns;
    };
    for (const Case& c : {Case{"EnemyScorpion", true}, Case{"EnemySlug", false}}) {
        SCOPED_TRACE(c.templateName);
        ArenaWorld w;
        // Behind it, to its right, where it cannot see the robot.
        w.HoldRobotAt({20.0f, 1.41f});
        auto* enemy = w.Spawn<EnemyScorpion>(c.templateName, {0.0f, kScorpionOnFloor + 0.2f});
        enemy->Program().moveProgram = "wait1000";
        w.Run(0.5f);
        ASSERT_FALSE(FacesRight(*enemy));
        enemy->ItemShot({-25.0f, 0.0f});
        w.Run(1.4f);
        EXPECT_FALSE(FacesRight(*enemy));
        w.Run(0.2f);
        EXPECT_EQ(FacesRight(*enemy), c.turns);
        // Within the window it follows the robot from side to side.
        w.HoldRobotAt({-20.0f, 1.41f});
        w.Run(5.0f);
        EXPECT_FALSE(FacesRight(*enemy));
        w.HoldRobotAt({20.0f, 1.41f});
        w.Run(5.0f);
        EXPECT_EQ(FacesRight(*enemy), c.turns);
        // After fifteen seconds it no longer does.
        w.Run(4.0f);
        w.HoldRobotAt({-20.0f, 1.41f});
        w.Run(2.0f);
        EXPECT_EQ(FacesRight(*enemy), c.turns);
    }
}

TEST(EnemyScorpionTest, TheKillCountsAtTheFatalHitAndTheEnemyGoesWhenItsDeathStateIsLeft) {
    struct Case {
        const char* templateName;
        EnemyTypes type;
        int health; // at medium
    };
    const Case cases[] = {
        {"EnemyScorpion", EnemyTypes::scorpion, 9},
        {"EnemyCockroach", EnemyTypes::cockroach, 10},
        {"EnemySlug", EnemyTypes::slug, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        ArenaWorld w(2);
        w.HoldRobotAt({40.0f, 1.41f});
        auto* enemy = w.Spawn<EnemyScorpion>(c.templateName, {0.0f, kSmallOnFloor + 0.2f});
        enemy->Program().moveProgram = "wait1000";
        w.Step();
        ASSERT_EQ(enemy->enemyRobotHealth, c.health);
        const engine::Ref<EnemyScorpion> alive = enemy;
        for (int hit = 1; hit < c.health; ++hit) {
            enemy->ItemShot({-25.0f, 0.0f});
            // A slug lets shots bounce off until it uncurls.
            ASSERT_TRUE(w.RunUntil([&] { return enemy->animation->CurrentClipName() == "idle"; }, 8.0f));
        }
        EXPECT_EQ(w.Kills(c.type), 0);
        enemy->ItemShot({-25.0f, 0.0f});
        EXPECT_EQ(w.Kills(c.type), 1);
        EXPECT_FALSE(w.controller->levelStats.medalsWon[static_cast<std::size_t>(MedalTypes::pacifist)]);
        EXPECT_EQ(w.Named("CreatureExplosion"), 1u);
        enemy->ItemShot({-25.0f, 0.0f});
        w.Step();
        ASSERT_TRUE(alive);
        EXPECT_EQ(enemy->animation->CurrentClipName(), "die");
        ASSERT_TRUE(w.RunUntil([&] { return !alive || alive->Owner().IsDestroying(); }, 2.0f));
        EXPECT_EQ(w.Named("CreatureExplosion"), 2u);
        EXPECT_EQ(w.Named("ShotObject-"), 1u);
        EXPECT_EQ(w.Kills(c.type), 1);
    }
}

TEST(EnemyScorpionTest, ADestructStepPlaysTheDeathAndRemovesTheEnemyWithoutAKill) {
    ArenaWorld w;
    w.HoldRobotAt({40.0f, 1.41f});
    auto* scorpion = w.Spawn<EnemyScorpion>("EnemyScorpion", {0.0f, kScorpionOnFloor});
    scorpion->Program().moveProgram = "wait0.2,wait0.2,destruct,wait100";
    const engine::Ref<EnemyScorpion> alive = scorpion;
    ASSERT_TRUE(w.RunUntil([&] { return !alive || alive->Owner().IsDestroying(); }, 3.0f));
    EXPECT_GT(w.Now(), 0.6f); // after the death animation
    EXPECT_EQ(w.Kills(EnemyTypes::scorpion), 0);
    EXPECT_TRUE(w.controller->levelStats.medalsWon[static_cast<std::size_t>(MedalTypes::pacifist)]);
}

TEST(EnemyScorpionTest, AStaleStunFinishedDoesNotEndTheNextHitAtOnce) {
    ArenaWorld w;
    w.HoldRobotAt({40.0f, 1.41f});
    auto* scorpion = w.Spawn<EnemyScorpion>("EnemyScorpion", {0.0f, kScorpionOnFloor});
    scorpion->Program().moveProgram = "wait1000";
    w.Run(0.5f);
    scorpion->animation->SetTrigger("stunFinished"); // left over, say, from a hit state cut short
    w.Run(0.5f);
    scorpion->ItemShot({25.0f, 0.0f});
    const float hitAt = w.Now();
    ASSERT_TRUE(w.RunUntil([&] { return scorpion->animation->CurrentClipName() == "hit"; }, 0.1f));
    ASSERT_TRUE(w.RunUntil([&] { return scorpion->animation->CurrentClipName() != "hit"; }, 3.0f));
    EXPECT_NEAR(w.Now() - hitAt, scorpion->stunDuration, 0.1f);
    EXPECT_FALSE(scorpion->animation->GetBool("respondToHit"));
}

TEST(EnemyScorpionTest, TheCockroachTakesItsOwnValuesAfterTheScorpionsStartUp) {
    ArenaWorld w(3);
    auto* cockroach = w.Spawn<EnemyCockroach>("EnemyCockroach", {0.0f, kSmallOnFloor});
    w.Step();
    EXPECT_EQ(cockroach->thisEnemyType, static_cast<int>(EnemyTypes::cockroach));
    EXPECT_EQ(cockroach->enemyRobotHealth, 12);
    EXPECT_EQ(cockroach->firingInterval, 0.5f);
    EXPECT_EQ(cockroach->gunSensorRange, 70.0f);
    EXPECT_EQ(cockroach->aimWidth, 80.0f);
    EXPECT_EQ(cockroach->aimFocus, (engine::Vec2{-1.0f, 0.0f}));
    EXPECT_EQ(cockroach->positionOfMuzzelWhenFlipped, (engine::Vec3{2.4f, 0.6f, 0.0f}));
    EXPECT_EQ(cockroach->recoilWhenHit, 30.0f);
    EXPECT_NEAR(cockroach->GetTransform().LossyScale().x, 0.75f, 1e-6f);
}

TEST(EnemyScorpionTest, TheGroundDriveTellsUprightFromUpsideDownAtAnyTurnOfTheBody) {
    struct Case {
        float rotation;
        bool underCeiling;
        bool drives;
    };
    // The body's rotation is not normalised; it counts as upright only within 70 degrees of 0 mod 360.
    const Case cases[] = {
        {-180.0f, true, false}, {540.0f, true, false}, {-360.0f, false, true}, {20.0f, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        ArenaWorld w;
        w.HoldRobotAt({-40.0f, 1.41f});
        // Pressed against the underside of a plain (not metal) ceiling, or standing on the floor.
        const engine::Vec2 at{0.0f, c.underCeiling ? 19.05f : kSmallOnFloor};
        if (c.underCeiling) w.Box("ceiling", {0.0f, 21.0f}, {20.0f, 2.0f});
        auto* cockroach = w.Spawn<EnemyCockroach>("EnemyCockroach", at);
        cockroach->Program().moveProgram = "wait1000";
        w.Run(0.3f); // past the start, which counts as a jump at time 0
        cockroach->_body->SetPosition(at);
        cockroach->_body->SetVelocity({});
        cockroach->_body->SetRotation(c.rotation);
        for (int i = 0; i < 4; ++i) {
            cockroach->pressingRight();
            w.Step();
        }
        ASSERT_TRUE(cockroach->Motion().onGround);
        EXPECT_EQ(std::fabs(cockroach->_body->Velocity().x) > 3.0f, c.drives)
            << cockroach->_body->Velocity().x;
    }
}

TEST(EnemyScorpionTest, TheConeIsMeasuredFromTheMuzzleOfTheSideItFaces) {
    struct Case {
        const char* name;
        engine::Vec2 robotOffset; // from the cockroach
        bool fires;
    };
    // Facing right, its muzzle is 2.4 in front; seen from the other muzzle, 2.4 behind, the first robot
    // would be in the cone, and the aim would start over and over without a shot.
    const Case cases[] = {
        {"almost straight above the muzzle", {2.6f, 2.4f}, false},
        {"ahead", {8.0f, 1.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaWorld w;
        auto* cockroach = w.Spawn<EnemyCockroach>("EnemyCockroach", {0.0f, kSmallOnFloor});
        cockroach->Program().moveProgram = "wait1000";
        w.Step();
        FacingByScale::Face(cockroach->GetTransform(), cockroach->scaleWhenFlipped);
        w.HoldRobotAt(cockroach->_body->Position() + c.robotOffset);
        bool aimed = false;
        w.RunUntil(
            [&] {
                aimed = aimed || cockroach->animation->CurrentClipName() == "aim";
                return false;
            },
            5.0f);
        EXPECT_TRUE(FacesRight(*cockroach));
        EXPECT_EQ(aimed, c.fires);
        EXPECT_EQ(cockroach->timeOfNextShot > EnemyScorpion::firstShotDelay + 0.1f, c.fires);
    }
}

TEST(EnemyScorpionTest, CullingMayTakeItOnlyOnceItRestsOrWalksWithNothingElseUnderWay) {
    struct Case {
        const char* program;
        const char* restingClip;
        bool onMovingPlatform;
        bool safeAtRest;
    };
    const Case cases[] = {
        {"wait1000", "idle", false, true},
        {"wait0.1,move-40:1:1,wait1000", "walk", false, true},
        {"wait1000", "idle", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ArenaWorld w;
        w.HoldRobotAt({40.0f, 1.41f});
        auto* scorpion = w.Spawn<EnemyScorpion>("EnemyScorpion", {0.0f, kScorpionOnFloor});
        scorpion->Program().moveProgram = c.program;
        w.Run(0.5f);
        scorpion->animation->SetBool("onMovingPlatform", c.onMovingPlatform);
        scorpion->ItemShot({25.0f, 0.0f});
        EXPECT_FALSE(scorpion->canBeDisabledWhenOutOfRange);
        w.Run(1.0f); // in the hit state
        EXPECT_FALSE(scorpion->canBeDisabledWhenOutOfRange);
        ASSERT_TRUE(
            w.RunUntil([&] { return scorpion->animation->CurrentClipName() == c.restingClip; }, 3.0f));
        w.Step();
        EXPECT_EQ(scorpion->canBeDisabledWhenOutOfRange, c.safeAtRest);
    }
}

TEST(EnemyScorpionTest, BadSceneDataIsLoggedWithItsPlaceAndTheEnemyStillStarts) {
    ArenaWorld w;
    auto* cockroach = w.Spawn<EnemyCockroach>("EnemyCockroach", {0.0f, kSmallOnFloor});
    cockroach->thisEnemyType = 99;
    cockroach->_player = nullptr;
    w.Step();
    EXPECT_EQ(cockroach->thisEnemyType, static_cast<int>(EnemyTypes::cockroach));
    EXPECT_TRUE(
        w.log.Contains("enemies/EnemyCockroach: EnemyCockroach.thisEnemyType 99 is not an enemy type; it "
                       "counts as 2"));
    EXPECT_TRUE(w.log.Contains("enemies/EnemyCockroach: EnemyCockroach has no _player"));
    EXPECT_EQ(cockroach->enemyRobotHealth, 8);
    for (int hit = 0; hit < 8; ++hit) cockroach->ItemShot({25.0f, 0.0f});
    EXPECT_TRUE(cockroach->animation->GetBool("beenKilled"));
}

} // namespace
