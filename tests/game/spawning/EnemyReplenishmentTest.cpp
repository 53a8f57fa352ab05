// Destroyed enemies come back: the host records its children before its first frame and, one interval
// later, rebuilds one destroyed enemy of a kind from the kind's real template at its recorded place, a
// second after the appearance mark; with the recorded program, zones, angle, aim and projectile parent.

#include "tests/game/spawning/ReplenishWorld.h"

#include "game/enemies/EnemyCockroach.h"
#include "game/enemies/EnemyRobot.h"
#include "game/enemies/EnemySlug.h"
#include "game/enemies/RobotBat.h"
#include "game/enemies/RobotTracker.h"
#include "game/enemies/RobotWasp.h"
#include "game/spawning/BreederIce.h"
#include "game/spawning/FixedGun.h"

#include <gtest/gtest.h>

#include <set>

using namespace game;
using namespace game::testing;
using Kind = EnemyReplenisher::Kind;

namespace {

// Places enemies under the host, lets one frame run so that the host records them, destroys some
// and waits for their return. What a test wants recorded must be set before that first frame;
// later changes to an enemy are lost with it. Most waits are built from the kind's interval plus
// the second between mark and enemy. Results are read from the host's slots, its children and the
// number of marks in the world.
constexpr float kFrame = ArenaWorld::kStep;

// The shootable an enemy object is, or the gun its mount holds.
ShootableItem* Enemy(engine::SceneObject* o) {
    return o ? o->FindBelow<ShootableItem>(true) : nullptr;
}

// A gun's slot holds its mount, the other slots hold the enemy component, so those go through
// Owner. The result is null while a slot's reference is empty. Kinds without a case here give null
// too, so a test for another kind has to add one.
engine::SceneObject* SlotObject(const EnemyReplenisher& host, Kind kind, std::size_t slot) {
    switch (kind) {
    case Kind::fixedGun:
        return host.fixedGuns[slot].Get();
    case Kind::enemyRobot:
        return host.enemyRobots[slot] ? &host.enemyRobots[slot]->Owner() : nullptr;
    case Kind::cockroach:
        return host.enemyCockroaches[slot] ? &host.enemyCockroaches[slot]->Owner() : nullptr;
    default:
        return nullptr;
    }
}

// With a single enemy of the kind there is one slot to scan, so the mark appears as soon as the
// interval ends.
TEST(EnemyReplenishment, EveryKindComesBackOneIntervalAfterTheStartAndASecondAfterItsMark) {
    struct Case {
        const char* templateName;
        engine::Vec2 at;
        float interval; // at difficulty 3, the last entry of the kind's regen times
    };
    const Case cases[] = {
        {"Breeder", {10, 8}, 60},          {"FixedGunMount", {10, 0.4f}, 42},  {"EnemyRobot", {10, 1.3f}, 45},
        {"EnemyScorpion", {10, 1.6f}, 41}, {"RobotDragonfly", {10, 12}, 46},   {"BreederIce", {10, 8}, 29},
        {"RobotBat", {10, 12}, 46},        {"EnemyCockroach", {10, 1.6f}, 38}, {"EnemySlug", {10, 1.6f}, 31},
        {"RobotTracker", {10, 16}, 42},    {"RobotWasp", {10, 12}, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        ReplenishWorld w(3);
        engine::SceneObject* placed = w.Place(c.templateName, c.at);
        // Copied to a string now, because the enemy is destroyed before the comparison.
        const std::string type(Enemy(placed)->TypeName());
        w.Tick();
        const float start = w.Now();
        // Destroyed at once: a gun leaves its mount empty.
        w.world.Destroy(&Enemy(placed)->Owner());
        const float marked = w.TimeWhen([&] { return w.Marks() > 0; }, c.interval + 2.0f);
        // The waits end on frame boundaries, so the time may be one frame late, with half a frame
        // for rounding.
        EXPECT_NEAR(marked - start, c.interval, 1.5f * kFrame);
        engine::SceneObject* rebuilt = nullptr;
        const float back = w.TimeWhen(
            [&] {
                for (const auto& child : w.Host().Children())
                    if (Enemy(child.get()) && !child->IsDestroying() && child.get() != placed)
                        rebuilt = child.get();
                return rebuilt != nullptr;
            },
            2.0f);
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_NEAR(back - marked, 1.0f, 1.5f * kFrame);
        EXPECT_EQ(Enemy(rebuilt)->TypeName(), type);
        // Compared in the frame in which the enemy appears, before it has had time to move off.
        EXPECT_FLOAT_EQ(rebuilt->GetTransform().Position().x, c.at.x);
        EXPECT_FLOAT_EQ(rebuilt->GetTransform().Position().y, c.at.y);
        // The mark lasts two seconds in all.
        EXPECT_EQ(w.Marks(), 1u);
        EXPECT_GT(w.TimeWhen([&] { return w.Marks() == 0; }, 2.0f) - marked, 2.0f - kFrame);
    }
}

// Scale and depth both change by about 5 a second: the scale goes from 0.05 to 5.05 and back, z
// from 2.5 to -2.5 and back. The tolerance of 0.15 therefore allows about 0.03 s of timing error.
TEST(EnemyReplenishment, TheMarkGrowsToFiveTimesItsSizeTowardTheCameraThenShrinksBack) {
    ReplenishWorld w;
    engine::SceneObject* mark = engine::CreateInstance(*w.world.ActiveScene(), "EnemyAppears", nullptr,
                                                       {3, 4, 0}, engine::Quat::Identity());
    w.Tick();
    const float start = w.Now();
    auto* effect = mark->Find<EnemyAppears>();
    // Half a frame is taken off so that rounding in the summed clock cannot push the reading one
    // frame further.
    w.TimeWhen([&] { return w.Now() - start >= 1.0f - kFrame / 2; }, 2.0f);
    EXPECT_NEAR(effect->scalingFactor, 5.05f, 0.15f);
    EXPECT_NEAR(mark->GetTransform().Position().z, -2.5f, 0.15f);
    EXPECT_FLOAT_EQ(mark->GetTransform().Position().x, 3.0f);
    w.TimeWhen([&] { return w.Now() - start >= 2.0f - kFrame / 2; }, 2.0f);
    EXPECT_NEAR(effect->scalingFactor, 0.05f, 0.15f);
    EXPECT_NEAR(mark->GetTransform().Position().z, 2.5f, 0.15f);
    w.Wait(2 * kFrame);
    EXPECT_TRUE(mark->IsDestroying() || w.Marks() == 0);
}

// The scan starts at slot 0 or 1 and walks forward a slot a frame, wrapping past the last: the frames it
// takes differ by start slot.
TEST(EnemyReplenishment, TheScanWalksForwardFromARandomStartThatIsNeverTheLastSlotAndWraps) {
    struct Case {
        std::size_t dead;
        // With slot 2 dead, a start at 0 needs two steps and a start at 1 needs one, so the times
        // differ by 1. With slot 0 dead, a start at 0 finds it at once and a start at 1 goes 1, 2,
        // 0, so they differ by 2.
        std::set<int> framesLater; // than from the nearer of start slots 0 and 1
    };
    for (const Case& c : {Case{2, {0, 1}}, Case{0, {0, 2}}}) {
        SCOPED_TRACE(c.dead);
        std::set<int> seen;
        // Twelve seeds are enough for both start slots to turn up; the seed is set before anything
        // is placed.
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            ReplenishWorld w(3);
            w.world.Seed(seed);
            for (float x : {-20.0f, 0.0f, 20.0f}) w.Place("EnemyCockroach", {x, 1.6f});
            w.Tick();
            const float start = w.Now();
            w.world.Destroy(SlotObject(*w.replenisher, Kind::cockroach, c.dead));
            const float marked = w.TimeWhen([&] { return w.Marks() > 0; }, 40.0f);
            // Time beyond the 38 s interval, as a whole number of frames.
            seen.insert(static_cast<int>(std::lround((marked - start - 38.0f) / kFrame)));
            w.Wait(1.1f);
            EXPECT_TRUE(w.replenisher->SlotAlive(Kind::cockroach, c.dead));
            EXPECT_NE(SlotObject(*w.replenisher, Kind::cockroach, c.dead), nullptr);
        }
        std::set<int> later;
        // Measured from the smallest value seen, so a fixed delay common to all runs drops out.
        for (int frames : seen) later.insert(frames - *seen.begin());
        EXPECT_EQ(later, c.framesLater);
    }
}

// Slots 0 and 1 are empty and the scan starts at one of them, so it meets an empty slot at once
// and stops there, leaving the other for the next interval.
TEST(EnemyReplenishment, OnlyTheFirstEmptySlotTheScanMeetsComesBackInAnInterval) {
    ReplenishWorld w(3);
    for (float x : {-20.0f, 0.0f, 20.0f}) w.Place("EnemyCockroach", {x, 1.6f});
    w.Tick();
    w.world.Destroy(SlotObject(*w.replenisher, Kind::cockroach, 0));
    w.world.Destroy(SlotObject(*w.replenisher, Kind::cockroach, 1));
    w.Wait(38.0f + 1.5f);
    const auto alive = [&] {
        int n = 0;
        for (std::size_t s = 0; s < 3; ++s) n += SlotObject(*w.replenisher, Kind::cockroach, s) != nullptr;
        return n;
    };
    // The untouched slot 2 and one rebuilt enemy.
    EXPECT_EQ(alive(), 2);
    // The second mark is due near 76 s and its enemy near 77 s, inside the 77.5 s waited in all.
    w.Wait(38.0f);
    EXPECT_EQ(alive(), 3);
}

// An interval shorter than the mark's second finds the slot taken by the rebuild under way.
TEST(EnemyReplenishment, ASlotWhoseRebuildIsUnderWayCountsAsAlive) {
    ReplenishWorld w(3);
    // Three more intervals end during the mark's second. If the slot still looked empty then, each
    // would start another rebuild.
    w.replenisher->cockroachRegenTimes = {0.3f, 0.3f, 0.3f, 0.3f};
    w.Place("EnemyCockroach", {0, 1.6f});
    w.Tick();
    w.world.Destroy(SlotObject(*w.replenisher, Kind::cockroach, 0));
    w.Wait(3.0f);
    // Counts the host's children and not the slot, which can refer to only one enemy and would
    // hide duplicates.
    std::size_t cockroaches = 0;
    for (const auto& child : w.Host().Children())
        if (child->Find<EnemyCockroach>() && !child->IsDestroying()) ++cockroaches;
    EXPECT_EQ(cockroaches, 1u);
}

// One enemy of each of three kinds, so their rebuilds run on separate intervals and none waits for
// another. The program and zones are set before the first frame, where the record is taken.
TEST(EnemyReplenishment, ARebuiltEnemyHasTheRecordedProgramZonesAngleAndReferences) {
    ReplenishWorld w(3);
    auto* robotEnemy = w.Place("EnemyRobot", {0, 1.3f})->Find<EnemyRobot>();
    robotEnemy->Program().moveProgram = "wait2,wait3";
    robotEnemy->Zones().exceptionZones = "-9:0:9:9:0:1:0";
    // Upside down on the metal ceiling, whose underside is at y = 30.
    auto* scorpion = w.Place("EnemyScorpion", {20, 28.4f}, 180.0f)->Find<EnemyScorpion>();
    auto* breeder = w.Place("BreederIce", {-20, 10})->Find<BreederIce>();
    w.Tick();
    // Changed while it lives: what comes back is what was recorded.
    robotEnemy->Program().moveProgram = "wait5";
    w.world.Destroy(&robotEnemy->Owner());
    w.world.Destroy(&scorpion->Owner());
    w.world.Destroy(&breeder->Owner());
    // The scorpion is due at about 42 s and is examined in the frame it appears, so its position
    // is still the recorded one.
    ASSERT_GT(w.TimeWhen([&] { return static_cast<bool>(w.replenisher->enemyScorpions[0]); }, 45.0f), 0.0f);
    EnemyScorpion* scorpionAgain = w.replenisher->enemyScorpions[0].Get();
    EXPECT_NEAR(scorpionAgain->GetTransform().Angles().z, 180.0f, 0.01f);
    EXPECT_FLOAT_EQ(scorpionAgain->GetTransform().Position().x, 20.0f);
    EXPECT_FLOAT_EQ(scorpionAgain->GetTransform().Position().y, 28.4f);
    EXPECT_EQ(scorpionAgain->parentForProjectiles, w.projectiles);
    EXPECT_EQ(scorpionAgain->_player, w.robot);
    // Brings the clock to about 62 s, past the robot's return at 46 s, and gives the scorpion 20 s
    // in which it could fall.
    w.Wait(20.0f);
    EnemyRobot* again = w.replenisher->enemyRobots[0].Get();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Program().moveProgram, "wait2,wait3");
    EXPECT_EQ(again->Zones().exceptionZones, "-9:0:9:9:0:1:0");
    EXPECT_EQ(again->_player, w.robot);
    EXPECT_EQ(again->Owner().Parent(), &w.Host());
    // Confirms that the slot still holds a live scorpion before the older plain pointer is used
    // again.
    ASSERT_TRUE(w.replenisher->enemyScorpions[0]);
    EXPECT_GT(scorpionAgain->GetTransform().Position().y, 25.0f) << "it clings to the ceiling";
    BreederIce* breederAgain = w.replenisher->iceBreeders[0].Get();
    ASSERT_NE(breederAgain, nullptr);
    EXPECT_EQ(breederAgain->playerBody, w.robotBody);
    EXPECT_EQ(breederAgain->iceBreederTemplate.name, "BreederIce");
}

TEST(EnemyReplenishment, AGunComesBackOnAFreshMountOnlyWhenItsMountIsEmpty) {
    ReplenishWorld w(3);
    // 0: an ordinary mount; 1: a mount with a lamp beside its gun; 2: a gun standing directly on the host.
    engine::SceneObject* plain = w.Place("FixedGunMount", {-20, 0.4f}, 30.0f);
    FixedGun* plainGun = plain->FindBelow<FixedGun>();
    // Set before the first frame so that the record holds this aim and not the template's.
    plainGun->aimFocus = {-1, -1};
    plainGun->aimWidth = 33;
    engine::SceneObject* lamp = w.Place("FixedGunMount", {0, 0.4f});
    w.world.CreateObject("lamp", lamp);
    engine::SceneObject* bare = w.Place("FixedGun", {20, 0.6f});
    w.Tick();
    ASSERT_EQ(w.replenisher->SlotCount(Kind::fixedGun), 3u);
    EXPECT_EQ(w.replenisher->fixedGuns[2], bare) << "the gun's own object is its mount";
    for (engine::SceneObject* mount : {plain, lamp, bare})
        w.world.Destroy(&mount->FindBelow<FixedGun>()->Owner());
    w.Wait(42.0f + 1.5f);
    w.Wait(42.0f + 1.5f);
    // Each interval brings back one gun and two slots can be refilled. The third interval shows
    // that the mount with the lamp is still passed over when nothing else is left to rebuild.
    w.Wait(42.0f + 1.5f);
    // The ordinary mount is replaced, with the recorded aim, angle and references.
    engine::SceneObject* fresh = w.replenisher->fixedGuns[0].Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, plain);
    EXPECT_NEAR(fresh->GetTransform().Angles().z, 30.0f, 0.01f);
    const FixedGun* gun = fresh->FindBelow<FixedGun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->aimFocus, engine::Vec2(-1, -1));
    EXPECT_FLOAT_EQ(gun->aimWidth, 33.0f);
    EXPECT_EQ(gun->_player, &w.robot->Owner());
    EXPECT_EQ(gun->parentForProjectiles, w.projectiles);
    // The lamp keeps its mount alive and gunless.
    EXPECT_EQ(w.replenisher->fixedGuns[1], lamp);
    EXPECT_EQ(lamp->FindBelow<FixedGun>(), nullptr);
    // The bare gun comes back on a mount of its own; the host stays.
    engine::SceneObject* remounted = w.replenisher->fixedGuns[2].Get();
    ASSERT_NE(remounted, nullptr);
    EXPECT_NE(remounted->FindBelow<FixedGun>(), nullptr);
    EXPECT_EQ(remounted->Parent(), &w.Host());
    EXPECT_FALSE(w.Host().IsDestroying());
}

// The difficulty picks the entry of the row. If it is outside 0 to 3, or the entry is not above
// zero, the third entry is used: difficulty 1 with {51, -3, 30, 38} gives 30. A row of zeros still
// gives 42, which then comes from the host and not from the row.
TEST(EnemyReplenishment, IntervalsOutsideTheTableUseTheMediumColumn) {
    struct Case {
        int difficulty;
        EnemyReplenisher::RegenTimes times;
        float interval;
    };
    const Case cases[] = {
        {0, {51, 46, 42, 38}, 51}, {3, {51, 46, 42, 38}, 38}, {-1, {51, 46, 42, 38}, 42},
        {7, {51, 46, 42, 38}, 42}, {0, {0, 46, 42, 38}, 42},  {1, {51, -3, 30, 38}, 30},
        {0, {0, 0, 0, 0}, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ReplenishWorld w(c.difficulty);
        w.replenisher->cockroachRegenTimes = c.times;
        w.Place("EnemyCockroach", {0, 1.6f});
        w.Tick();
        EXPECT_FLOAT_EQ(w.replenisher->Interval(Kind::cockroach), c.interval);
    }
}

TEST(EnemyReplenishment, AKindWithoutATemplateIsLoggedOnceAndNeverRebuilt) {
    ReplenishWorld w(3);
    // Emptied before the first frame, so the slugs are placed and recorded but have nothing to be
    // rebuilt from.
    w.replenisher->enemySlugTemplate = {};
    w.Place("EnemySlug", {0, 1.6f});
    w.Place("EnemySlug", {10, 1.6f});
    w.Tick();
    for (const auto& slug : w.replenisher->enemySlugs) w.world.Destroy(&slug->Owner());
    // Covers two intervals of 31 s with two empty slots, so a message for each slot or each
    // interval would be counted more than once below.
    w.Wait(70.0f);
    EXPECT_EQ(w.Marks(), 0u);
    EXPECT_FALSE(w.replenisher->SlotAlive(Kind::slug, 0));
    std::size_t said = 0;
    for (const std::string& line : w.log.Lines())
        said += line.find("no template for the slug kind") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

// The bat is the control: it shows that recording did take place.
TEST(EnemyReplenishment, InactiveChildrenAndOtherThingsAreNotRecorded) {
    ReplenishWorld w(3);
    w.Place("EnemyRobot", {0, 1.3f})->SetActive(false);
    w.Place("Squidrin", {0, 10});
    w.Place("ShootableCrate", {5, 1});
    w.Place("RobotBat", {0, 12});
    w.Tick();
    // Goes through every kind, so that something recorded under the wrong kind would be noticed as
    // well.
    for (int k = 0; k < EnemyReplenisher::kindCount; ++k)
        EXPECT_EQ(w.replenisher->SlotCount(static_cast<Kind>(k)), k == Kind::bat ? 1u : 0u) << k;
}

} // namespace
