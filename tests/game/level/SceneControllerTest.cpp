// The level controller in a small level scene built in code: a robot without a body (its motion is
// tested on its own), the controller with its failure screen, and an in-memory settings store.

#include "game/level/SceneController.h"
#include "engine/audio/SoundListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectLocator.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/Template.h"
#include "engine/ui/Image.h"
#include "game/common/MedalTypes.h"
#include "game/common/PickupTypes.h"
#include "game/level/PlayerControl.h"
#include "game/progress/PlayerProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

using namespace game;

namespace {

// The name serves twice: the scene is created under it, and the level's stored result is kept
// under it as the key in the settings store.
constexpr const char* kScene = "Level-1";

// Each test calls Build to assemble and start a level, acts on the controller through its public
// methods and fields, lets time pass with Run, and then reads the controller, the screens or the
// stored record. Tests with a table of cases call Fresh before Build to get an unused world, while
// the store carries over from case to case. StoreVariant plants an earlier result for the current
// run to be compared with, so it can only be used after Build.
class SceneControllerTest : public ::testing::Test {
protected:
    // The world is given pointers to the store and the assets. Both are declared before it, so
    // they are destroyed after it and the pointers hold for its whole life.
    engine::SettingsStore store{":memory:"};
    engine::AssetDatabase assets{std::string(ZARBO_TEST_FIXTURES) + "/../game/level/fixtures"};
    std::unique_ptr<engine::World> worldPtr = std::make_unique<engine::World>();
    engine::World& world() { return *worldPtr; }
    // These point into the current world and own nothing. After Fresh they refer to objects of the
    // world just destroyed, until Build sets them again.
    SceneController* controller = nullptr;
    PlayerControl* robot = nullptr;
    engine::SceneObject* sparks = nullptr;
    engine::SceneObject* failedScreen = nullptr;
    engine::SceneObject* completeScreen = nullptr;
    engine::SceneObject* pauseMenu = nullptr;
    engine::SceneObject* hints = nullptr;

    void SetUp() override {
        world().SetSettings(&store);
        world().SetAssets(&assets);
    }

    // A new world for the next case of a table.
    void Fresh() {
        // The old world goes with everything in it, but the store keeps its contents. A case that
        // must not see the previous case's records also calls store.DeleteAll().
        worldPtr = std::make_unique<engine::World>();
        world().SetSettings(&store);
        world().SetAssets(&assets);
    }

    void Build(int difficulty = 1) {
        // The difficulty is stored before the controller exists, so it is already in place when
        // the level starts.
        store.SetInt("difficulty", difficulty);
        world().CreateScene(kScene);
        world().BeginBuild();
        engine::SceneObject* zarbo = world().CreateObject("Zarbo");
        robot = zarbo->AddComponent<PlayerControl>();
        // The sparks are a child of the robot, so the OnCreateTree call on the robot is the one
        // that covers them; they are not in the list below.
        sparks = world().CreateObject("zarbo-sparks", zarbo);
        engine::SceneObject* level = world().CreateObject("controller");
        controller = level->AddComponent<SceneController>();
        controller->player = zarbo;
        controller->levelFailedScreen = failedScreen = Screen("failed", false);
        controller->levelCompleteScreen = completeScreen = Screen("complete", false);
        controller->pauseMenu = pauseMenu = Screen("pause", false);
        controller->hintManager = hints = Screen("hints", true);
        world().EndBuild();
        // The controller's references are all set by now. Calling OnCreateTree earlier would start
        // the objects with the player and the screens still unassigned.
        for (engine::SceneObject* o : {zarbo, level, failedScreen, completeScreen, pauseMenu, hints})
            world().OnCreateTree(*o);
        // One frame passes before the test's own steps, so 0.02 s of game time is already on the
        // run's clock when Build returns.
        Run(0.02f);
    }

    engine::SceneObject* Screen(const char* name, bool shown) {
        engine::SceneObject* o = world().CreateObject(name);
        o->SetActive(shown);
        return o;
    }

    // Advances the world in frames of 0.02 s. The margin of 1e-4 absorbs the rounding in the
    // summed float: for 0.1 s the frames start at 0, 0.02, 0.04, 0.06 and 0.08, and a sum that
    // lands just under 0.1 does not add a sixth. The frames are ticked during a pause as well,
    // when the time scale is 0.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) world().Tick(0.02f);
    }

    // The tests read an empty string as "no result has been saved".
    std::string Stored() const { return store.GetString(kScene); }

    // A stored result made from this run's record, changed by `change`, with a valid hash. Its miss
    // count (no criterion) marks it, so that a save shows even when it writes the same result.
    void StoreVariant(const std::function<void(LevelStatsToPersist&)>& change) {
        LevelStatsToPersist stored = controller->levelStats;
        stored.shotsMissedByPlayer = 99;
        change(stored);
        // The hash is set last, after `change` has altered the fields. Set earlier it would no
        // longer match, and the controller would treat the record as no result at all.
        stored.SetHash();
        store.SetString(kScene, stored.ToJsonText());
    }
};

// The stored record has 40 shots fired and 30 missed; a new run of the same level must start both
// counters at 0 instead of carrying them on. Build never hides the sparks itself, so finding them
// inactive shows that starting the level did.
TEST_F(SceneControllerTest, StartsTheRunFromTheLevelDefaultsWithShotCountersCleared) {
    LevelStatsToPersist saved;
    saved.levelNumber = 1;
    saved.shotsFiredByPlayer = 40;
    saved.shotsMissedByPlayer = 30;
    saved.SetHash();
    store.SetString(kScene, saved.ToJsonText());
    Build();
    EXPECT_EQ(controller->levelStats.shotsFiredByPlayer, 0);
    EXPECT_EQ(controller->levelStats.shotsMissedByPlayer, 0);
    EXPECT_EQ(controller->levelStats.jewelsToUnlockLevel, 0);
    EXPECT_EQ(controller->playerCtrl.Get(), robot);
    EXPECT_FALSE(sparks->ActiveSelf());
}

// `before` runs after the shared reset and puts one quantity at or near its limit, `taken` is the
// answer expected from AttemptPickup, and `check` looks at the state afterwards.
struct PickupCase {
    const char* name;
    int type;
    std::function<void(SceneController&)> before;
    bool taken;
    std::function<void(const SceneController&)> check;
};

// Each quantity is tried just below its limit, where the pickup is taken and the value stops at
// the limit, and at the limit, where it is refused and has no side effect. A magnet is worth 20 s,
// as the timer test shows, so 190 would become 210 and is held at 200. Speed is worth 10 s, so 25
// would become 35 and is held at 30.
TEST_F(SceneControllerTest, PickupsAreRaisedUpToTheirLimitsAndRefusedThere) {
    const PickupCase cases[] = {
        {"health 99", 2, [](SceneController& c) { c.robotHealth = 99; }, true,
         [](const SceneController& c) { EXPECT_EQ(c.robotHealth, 100); }},
        {"health 100", 2, [](SceneController& c) { c.robotHealth = 100; }, false,
         [](const SceneController& c) { EXPECT_EQ(c.robotHealth, 100); }},
        {"superjumps 18", 3, [](SceneController& c) { c.playerCtrl->superjumps = 18; }, true,
         [](const SceneController& c) { EXPECT_EQ(c.playerCtrl->superjumps, 20); }},
        {"superjumps 20", 3, [](SceneController& c) { c.playerCtrl->superjumps = 20; }, false,
         [](const SceneController& c) { EXPECT_EQ(c.playerCtrl->superjumps, 20); }},
        {"magnet 190", 0, [](SceneController& c) { c.timeWithMagnetism = 190; }, true,
         [](const SceneController& c) {
             EXPECT_EQ(c.timeWithMagnetism, 200.0f);
             EXPECT_TRUE(c.playerCtrl->gotMagneticBoots);
         }},
        {"magnet 200", 0, [](SceneController& c) { c.timeWithMagnetism = 200; }, false,
         [](const SceneController& c) { EXPECT_FALSE(c.playerCtrl->gotMagneticBoots); }},
        {"speed 25", 1, [](SceneController& c) { c.timeWithSpeedyBoots = 25; }, true,
         [](const SceneController& c) { EXPECT_EQ(c.timeWithSpeedyBoots, 30.0f); }},
        {"speed 30", 1, [](SceneController& c) { c.timeWithSpeedyBoots = 30; }, false,
         [](const SceneController& c) { EXPECT_EQ(c.timeWithSpeedyBoots, 30.0f); }},
        {"ammo 950", 4, [](SceneController& c) { c.playerAmmo = 950; }, true,
         [](const SceneController& c) {
             EXPECT_EQ(c.playerAmmo, 1000);
             EXPECT_FALSE(c.movingNotShooting);
         }},
        {"ammo 1000", 4, [](SceneController& c) { c.playerAmmo = 1000; }, false,
         [](const SceneController& c) { EXPECT_TRUE(c.movingNotShooting); }},
        {"unknown 6", 6, [](SceneController&) {}, false, [](const SceneController&) {}},
        {"unknown -1", -1, [](SceneController&) {}, false, [](const SceneController&) {}},
    };
    // One level serves all the cases, so every value a pickup can touch is reset by hand in the
    // loop. No frame runs between the cases, so the timers do not count down and can be compared
    // exactly.
    Build();
    for (const PickupCase& pc : cases) {
        SCOPED_TRACE(pc.name);
        controller->robotHealth = 100;
        controller->playerAmmo = 100;
        controller->timeWithMagnetism = 0;
        controller->timeWithSpeedyBoots = 0;
        // The reset starts from moving mode and without magnetic boots, so that a taken pickup has
        // to change these flags and a refused one visibly leaves them alone.
        controller->movingNotShooting = true;
        robot->superjumps = 0;
        robot->gotMagneticBoots = false;
        controller->levelStats.pickupsCollected = {};
        pc.before(*controller);
        EXPECT_EQ(controller->AttemptPickup(pc.type), pc.taken);
        pc.check(*controller);
        // Just the counter of a taken pickup may be 1. A refused pickup leaves them all at 0, and
        // so do the types 6 and -1, which must not reach the array as an index.
        for (int i = 0; i < static_cast<int>(pickupTypeCount); ++i)
            EXPECT_EQ(controller->levelStats.pickupsCollected[i], pc.taken && i == pc.type ? 1 : 0) << i;
    }
}

// Crystals have no upper limit here and are counted in jewelsCollected. Their own place in
// pickupsCollected stays 0, so adding up that array does not include them.
TEST_F(SceneControllerTest, ACrystalIsAlwaysTakenAndCountedApart) {
    Build();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(controller->AttemptPickup(static_cast<int>(PickupTypes::jewel)));
    EXPECT_EQ(controller->levelStats.jewelsCollected, 3);
    EXPECT_EQ(controller->levelStats.pickupsCollected[static_cast<int>(PickupTypes::jewel)], 0);
}

TEST_F(SceneControllerTest, DamageGrowsWithDifficultyAndStunsTheRobot) {
    struct Case {
        int difficulty;
        int loss;
        int minimalLoss;
    };
    // A hit of 10 costs 10 + 4 × difficulty with the ordinary stun and 10 + 5 × difficulty with
    // the minimal one. At difficulty 3 the health goes from 100 to 78 and then to 53.
    for (const Case c : {Case{0, 10, 10}, Case{1, 14, 15}, Case{2, 18, 20}, Case{3, 22, 25}}) {
        SCOPED_TRACE(c.difficulty);
        Fresh();
        Build(c.difficulty);
        controller->ReduceZarboHealth(10);
        EXPECT_EQ(controller->robotHealth, 100 - c.loss);
        // No frame has run since the hit, so Now() is still the time at which the stun was set and
        // the end can be computed from it.
        EXPECT_FLOAT_EQ(robot->robotStunnedUntil, world().GetTime().Now() + 0.5f);
        EXPECT_TRUE(sparks->ActiveSelf());
        EXPECT_FALSE(controller->levelStats.medalsWon[static_cast<int>(MedalTypes::notAScratch)]);
        controller->ReduceZarboHealthMinimalStun(10);
        EXPECT_EQ(controller->robotHealth, 100 - c.loss - c.minimalLoss);
        // The later stun sets the end outright: it moves back from 0.5 s to 0.1 s ahead, and the
        // longer of the two is not kept.
        EXPECT_FLOAT_EQ(robot->robotStunnedUntil, world().GetTime().Now() + 0.1f);
    }
}

// A stun has an end time on the robot and a running countdown that hides the sparks. Both must
// follow the latest stun, whether it is shorter or longer than the one it replaces.
TEST_F(SceneControllerTest, ANewStunReplacesTheRunningOneAndItsEndHidesTheSparks) {
    Build();
    controller->FreezeZarbo();
    Run(0.1f);
    controller->ReduceZarboHealthMinimalStun(1);
    // The 0.1 s stun is over by now, 0.3 s after the freeze began. Had the freeze's countdown
    // still been in charge, the sparks would stay on for another 2.7 s.
    Run(0.2f);
    EXPECT_FALSE(sparks->ActiveSelf()) << "the 0.1 s stun ended; the 3 s freeze was stopped";
    EXPECT_EQ(controller->robotHealth, 99);

    // A short stun, then a long one: the short one's end must not cut the long one short.
    controller->ReduceZarboHealthMinimalStun(1);
    // The short stun has 0.06 s left when the freeze begins, so its end would fall inside the 0.2
    // s that follow. A countdown left running would hide the sparks there.
    Run(0.04f);
    controller->FreezeZarbo();
    // Taken before any frame runs, so it equals the end that FreezeZarbo has just set.
    const float frozenUntil = world().GetTime().Now() + 3.0f;
    Run(0.2f);
    EXPECT_TRUE(sparks->ActiveSelf()) << "the freeze runs on after the 0.1 s stun would have ended";
    EXPECT_FLOAT_EQ(robot->robotStunnedUntil, frozenUntil);
    Run(3.0f);
    EXPECT_FALSE(sparks->ActiveSelf());
}

TEST_F(SceneControllerTest, HealthExactlyZeroSurvivesAndBelowZeroFailsTheLevel) {
    // At difficulty 0 a hit costs exactly its own amount, which lets the test land on the
    // boundary: 10 - 10 = 0 survives, 10 - 11 = -1 fails.
    Build(0);
    controller->robotHealth = 10;
    controller->ReduceZarboHealth(10);
    EXPECT_EQ(controller->robotHealth, 0);
    EXPECT_FALSE(controller->runEnded);
    EXPECT_TRUE(Stored().empty());

    controller->robotHealth = 10;
    controller->ReduceZarboHealth(11);
    EXPECT_TRUE(controller->runEnded);
    // Failing sets the health to 10000, and the next test shows that later hits leave it there.
    EXPECT_EQ(controller->robotHealth, 10000);
}

// Failure, unlike completion, saves its record at once, without a confirmation. The screen follows
// between 2.4 s and 2.6 s later.
TEST_F(SceneControllerTest, FailureSavesAnAttemptWithoutCrystalsAndShowsTheScreenAfterTheExplosions) {
    Build();
    controller->explosionTemplate = {"Explosion", engine::Template::Load(assets, "Explosion")};
    // The robot is moved away from the origin so that the check on the explosions' positions
    // proves that they are placed around it.
    robot->GetTransform().SetPosition({3.0f, 4.0f, 0.0f});
    // A crystal is collected first, so the 0 in the saved record shows that a failed run gives up
    // its crystals.
    controller->AttemptPickup(static_cast<int>(PickupTypes::jewel));
    controller->LevelFailed();
    const auto saved = LevelStatsToPersist::FromJsonText(Stored());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelStatus, LevelStatuses::attempted);
    EXPECT_EQ(saved->jewelsCollected, 0);
    EXPECT_TRUE(saved->ValidHash());
    EXPECT_FALSE(robot->Owner().ActiveSelf());

    controller->ReduceZarboHealth(50);
    EXPECT_EQ(controller->robotHealth, 10000) << "a hidden robot takes no damage";
    Run(2.4f);
    EXPECT_FALSE(failedScreen->ActiveSelf());
    Run(0.2f);
    EXPECT_TRUE(failedScreen->ActiveSelf());
    int explosions = 0;
    // All ten explosions are still in the world 2.6 s after the failure, each within 2 units of
    // the robot's last position in x and in y.
    world().ForEachObject([&](engine::SceneObject& o) {
        if (o.Name() != "Explosion") return;
        ++explosions;
        const engine::Vec3 p = o.GetTransform().Position();
        EXPECT_LE(std::fabs(p.x - 3.0f), 2.0f);
        EXPECT_LE(std::fabs(p.y - 4.0f), 2.0f);
    });
    EXPECT_EQ(explosions, 10);
}

// The first ending wins. LevelFailed would save at once and show its screen within 2.6 s, so an
// empty store and a screen still hidden after 3 s show that the second call had no effect.
TEST_F(SceneControllerTest, ARunEndsOnce) {
    Build();
    controller->LevelComplete();
    controller->LevelFailed();
    EXPECT_EQ(controller->levelStats.levelStatus, LevelStatuses::completed);
    EXPECT_TRUE(Stored().empty());
    Run(3.0f);
    EXPECT_FALSE(failedScreen->ActiveSelf());
}

// Each case changes one criterion of a stored copy of the completed run; the run is saved when better.
TEST_F(SceneControllerTest, ACompletedRunIsSavedOnlyWhenBetterOnTheFirstCriterionThatDiffers) {
    struct Case {
        const char* name;
        std::function<void(LevelStatsToPersist&)> stored;
        bool saved;
    };
    // Makes a change that awards exactly the first n medals. The inner function must capture n by
    // value, because it is called after the outer one has returned and its parameter is gone.
    const auto medals = [](int n) {
        return [n](LevelStatsToPersist& s) {
            s.medalsWon = {};
            for (int i = 0; i < n; ++i) s.medalsWon[i] = true;
        };
    };
    // Where two criteria pull in opposite directions, the case shows which one decides: crystals
    // go before difficulty, and both difficulty and medals go before time. A full tie is not
    // saved, so an equal run never replaces the stored one.
    const Case cases[] = {
        {"stored attempted", [](LevelStatsToPersist& s) { s.levelStatus = LevelStatuses::attempted; }, true},
        {"stored fewer crystals", [](LevelStatsToPersist& s) { s.jewelsCollected -= 1; }, true},
        {"stored more crystals, easier",
         [](LevelStatsToPersist& s) {
             s.jewelsCollected += 1;
             s.difficultyLevelWasPlayedAt = 0;
         },
         false},
        {"stored easier", [](LevelStatsToPersist& s) { s.difficultyLevelWasPlayedAt = 0; }, true},
        {"stored harder, slower",
         [](LevelStatsToPersist& s) {
             s.difficultyLevelWasPlayedAt = 3;
             s.completionTime = 1000;
         },
         false},
        {"stored no medals, faster",
         [&](LevelStatsToPersist& s) {
             medals(0)(s);
             s.completionTime = 0.001f;
         },
         true},
        {"stored all medals, slower",
         [&](LevelStatsToPersist& s) {
             medals(3)(s);
             s.completionTime = 1000;
         },
         false},
        {"same but slower", [](LevelStatsToPersist& s) { s.completionTime = 1000; }, true},
        {"same time", [](LevelStatsToPersist&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The store outlives Fresh, so the previous case's result and progress have to be removed.
        // This comes before Build, which writes the difficulty into the store.
        store.DeleteAll();
        Build(2);
        controller->AttemptPickup(static_cast<int>(PickupTypes::jewel));
        controller->AttemptPickup(static_cast<int>(PickupTypes::jewel));
        // Together with Build's frame the run takes about 1.02 s, which lies well between the
        // 0.001 s and 1000 s that the cases use as faster and slower.
        Run(1.0f);
        controller->LevelComplete();
        // Set after LevelComplete, so the run has two medals whatever completing it awards, and
        // before StoreVariant, which copies the record. Two lies between the cases with no medals
        // and with three.
        controller->levelStats.medalsWon = {true, false, true};
        // The difficulty is set first and the case's own change applied over it, so a case can
        // still replace it.
        StoreVariant([&](LevelStatsToPersist& s) {
            s.difficultyLevelWasPlayedAt = 2;
            c.stored(s);
        });
        const std::string before = Stored();
        controller->SaveResultsAndReturnToLevelSelection();
        // Comparing the whole text is enough to detect a save, because the stored copy has 99
        // misses and the run's own record does not.
        EXPECT_EQ(Stored() != before, c.saved);
    }
}

// The run has two medals at difficulty 1. Difficulty is compared before medals: against a stored
// attempt at difficulty 2 with no medals it is not saved, although it has more medals.
TEST_F(SceneControllerTest, FailingAgainSavesOnlyWithMoreMedalsOrAtAHigherDifficulty) {
    struct Case {
        const char* name;
        int storedDifficulty;
        int storedMedals;
        bool saved;
    };
    for (const Case c : {Case{"same", 1, 2, false}, Case{"stored easier", 0, 2, true},
                         Case{"stored fewer medals", 1, 1, true}, Case{"stored harder", 2, 0, false}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        store.DeleteAll();
        Build(1);
        controller->levelStats.medalsWon = {true, false, true};
        StoreVariant([&](LevelStatsToPersist& s) {
            s.levelStatus = LevelStatuses::attempted;
            // A failed run is saved with no crystals, so the stored attempt has none either and
            // crystals cannot decide the comparison.
            s.jewelsCollected = 0;
            s.difficultyLevelWasPlayedAt = c.storedDifficulty;
            // Two medals use the same places as the run's, one keeps just the first, and none
            // clears them all.
            s.medalsWon = {c.storedMedals > 0, false, c.storedMedals > 1};
        });
        const std::string before = Stored();
        controller->LevelFailed();
        EXPECT_EQ(Stored() != before, c.saved);
    }
}

// Counts near the ends of int's range come from edited records (the progress record has no check, and a
// level record's hash can be made again): they are held there, never overflowed.
TEST_F(SceneControllerTest, OnlyCrystalsBeyondTheStoredResultAreAddedToTheProgress) {
    constexpr int kMost = std::numeric_limits<int>::max();
    struct Case {
        int available, total, stored;
        int availableAfter, totalAfter;
    };
    // Every run collects 12 crystals. Against 10 stored, 2 are new: 5 becomes 7 and 30 becomes 32.
    // In the second case the same 2 would pass the largest int, so both counts stop there. In the
    // third, 12 minus the smallest int does not itself fit in an int, so the subtraction needs as
    // much care as the addition.
    const Case cases[] = {
        {5, 30, 10, 7, 32},
        {kMost - 1, kMost - 1, 10, kMost, kMost},
        {5, 30, std::numeric_limits<int>::min(), kMost, kMost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available);
        Fresh();
        store.DeleteAll();
        PlayerProgress progress;
        progress.jewelsAvailableToUnlockLevels = c.available;
        progress.totalJewelsEver = c.total;
        progress.SaveProgress(store);
        // The progress is already stored when the level is built, so the run starts with these
        // counts in place.
        Build();
        StoreVariant([&c](LevelStatsToPersist& s) {
            s.levelStatus = LevelStatuses::completed;
            s.jewelsCollected = c.stored;
        });
        for (int i = 0; i < 12; ++i) controller->AttemptPickup(static_cast<int>(PickupTypes::jewel));
        controller->LevelComplete();
        controller->SaveResultsAndReturnToLevelSelection();
        const auto after = PlayerProgress::FromJsonText(store.GetString("PlayerProgress"));
        ASSERT_TRUE(after);
        EXPECT_EQ(after->jewelsAvailableToUnlockLevels, c.availableAfter);
        EXPECT_EQ(after->totalJewelsEver, c.totalAfter);
        // The level's record takes the run's own 12 crystals; they are not added to the 10 stored
        // before.
        EXPECT_EQ(LevelStatsToPersist::FromJsonText(Stored())->jewelsCollected, 12);
    }
}

// One edited record claiming 99 crystals (its hash no longer holds) is no stored result: the run is
// saved over it and its crystals are credited.
TEST_F(SceneControllerTest, AStoredRecordWhoseHashFailsCountsAsNoResult) {
    Build();
    StoreVariant([](LevelStatsToPersist& s) { s.levelStatus = LevelStatuses::completed; });
    auto edited = LevelStatsToPersist::FromJsonText(Stored());
    ASSERT_TRUE(edited);
    edited->jewelsCollected = 99;
    // Written back without SetHash, so the record still has the hash made before the count became
    // 99. Were the 99 accepted, a run with 2 crystals would be neither saved nor credited.
    store.SetString(kScene, edited->ToJsonText());
    for (int i = 0; i < 2; ++i) controller->AttemptPickup(static_cast<int>(PickupTypes::jewel));
    controller->LevelComplete();
    controller->SaveResultsAndReturnToLevelSelection();
    const auto saved = LevelStatsToPersist::FromJsonText(Stored());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->jewelsCollected, 2);
    EXPECT_TRUE(saved->ValidHash());
    const auto progress = PlayerProgress::FromJsonText(store.GetString("PlayerProgress"));
    ASSERT_TRUE(progress);
    // Both crystals are credited in full, as for a level that has no earlier result.
    EXPECT_EQ(progress->totalJewelsEver, 2);
}

// From an input file or a button: an aiming point that is not three finite numbers fires nothing.
TEST_F(SceneControllerTest, FireBulletFromAnInputFileTakesOnlyThreeFiniteNumbers) {
    Build();
    std::string error;
    // The three refusals differ: "abc" is not a number, 1e99 is beyond the range of a float, and
    // the last list has one argument too few.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"abc", "1", "0"}, std::vector<std::string>{"1e99", "1", "0"},
          std::vector<std::string>{"1", "0"}}) {
        EXPECT_FALSE(engine::ObjectLocator::Call(*controller, "FireBullet", args, error)) << args[0];
        EXPECT_NE(error.find("SceneController.FireBullet "), std::string::npos) << error;
    }
    // A refused call must not count as a shot either. The valid call that follows shows that the
    // method can be reached this way, so the refusals were due to the arguments.
    EXPECT_EQ(controller->levelStats.shotsFiredByPlayer, 0);
    EXPECT_TRUE(engine::ObjectLocator::Call(*controller, "FireBullet", {"5", "5", "0"}, error)) << error;
}

TEST_F(SceneControllerTest, QuittingFromThePauseStoresNothingAndRestoresTimeAndVolume) {
    // The listener's volume is shared by the whole process, not held by this world. It is
    // remembered here and put back below, so that later tests hear no change.
    const float heard = engine::SoundListener::Volume();
    // This stored setting is the volume that quitting has to bring back, not the one heard before
    // the test.
    store.SetFloat("soundEffectVolume", 0.3f);
    Build();
    controller->AttemptPickup(static_cast<int>(PickupTypes::jewel));
    controller->PauseGame();
    EXPECT_EQ(world().GetTime().timeScale, 0.0f);
    EXPECT_EQ(engine::SoundListener::Volume(), 0.0f);
    controller->QuitLevel();
    EXPECT_EQ(world().GetTime().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(engine::SoundListener::Volume(), 0.3f) << "nothing else restores it outside a level";
    engine::SoundListener::SetVolume(heard);
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(store.GetString("PlayerProgress").empty());
}

// The speed timer runs all the time, the magnet timer only while usingMagnetism is set. After one
// second the speed pickup's 10 s are down to 9, and the magnet's 20 s are untouched.
TEST_F(SceneControllerTest, TimersRunDownOnlyWhileInUse) {
    Build();
    controller->AttemptPickup(static_cast<int>(PickupTypes::magnet));
    controller->AttemptPickup(static_cast<int>(PickupTypes::speed));
    Run(1.0f);
    EXPECT_EQ(controller->timeWithMagnetism, 20.0f) << "not clinging to a slope";
    EXPECT_NEAR(controller->timeWithSpeedyBoots, 9.0f, 1e-3f);
    EXPECT_TRUE(robot->gotSpeedyBoots);

    robot->usingMagnetism = true;
    // Half a second is left and a whole one passes, so the timers must stop at exactly 0 instead
    // of reaching -0.5, and the boots must go with them.
    controller->timeWithMagnetism = 0.5f;
    controller->timeWithSpeedyBoots = 0.5f;
    Run(1.0f);
    EXPECT_EQ(controller->timeWithMagnetism, 0.0f);
    EXPECT_FALSE(robot->gotMagneticBoots);
    EXPECT_EQ(controller->timeWithSpeedyBoots, 0.0f);
    EXPECT_FALSE(robot->gotSpeedyBoots);
}

TEST_F(SceneControllerTest, TheHudShowsTheStatusAndTheModeFollowsTheAmmunition) {
    Build();
    // The level is already running, so each bar gets its own BeginBuild, EndBuild and
    // OnCreateTree. Build has ticked the controller without any bars, which it must therefore
    // tolerate.
    const auto bar = [&](const char* name) {
        world().BeginBuild();
        engine::SceneObject* o = world().CreateObject(name);
        auto* image = o->AddComponent<engine::Image>();
        world().EndBuild();
        world().OnCreateTree(*o);
        return image;
    };
    controller->healthHUD = bar("health");
    controller->jewelsHUD = bar("jewels");
    controller->speedupHUD = bar("speed");
    controller->superJumpsHUD = bar("superjumps");
    controller->ammoHUD = bar("ammo");
    controller->laserHUD = bar("laser");
    controller->moveNotShootHUD = bar("explore");
    controller->robotHealth = 50;
    controller->AttemptPickup(static_cast<int>(PickupTypes::jewel));
    controller->AttemptPickup(static_cast<int>(PickupTypes::ammo));
    EXPECT_FALSE(controller->movingNotShooting) << "an ammunition pickup switches to shooting at once";
    robot->superjumps = 5;
    // The bars change only when a frame runs. Each shows a share of a full amount: health 50 of
    // 100 is 0.5, 5 superjumps of 20 are 0.25, and one crystal is 0.1, so ten fill the bar.
    Run(0.02f);
    EXPECT_FLOAT_EQ(controller->healthHUD->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(controller->jewelsHUD->FillAmount(), 0.1f);
    EXPECT_FLOAT_EQ(controller->superJumpsHUD->FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(controller->ammoHUD->FillAmount(), 0.2f);
    EXPECT_FALSE(controller->speedupHUD->Owner().ActiveSelf());
    EXPECT_TRUE(controller->superJumpsHUD->Owner().ActiveSelf());

    controller->playerAmmo = 0;
    // Running out of ammunition takes effect on the next frame, not when the count is set: the
    // mode goes back to moving, the empty bar is hidden, and red marks the mode in use.
    Run(0.02f);
    EXPECT_TRUE(controller->movingNotShooting);
    EXPECT_FALSE(controller->ammoHUD->Owner().ActiveSelf());
    EXPECT_EQ(controller->moveNotShootHUD->GetColor(), engine::Color::Red());
    EXPECT_EQ(controller->laserHUD->GetColor(), engine::Color::White());

    controller->AttemptPickup(static_cast<int>(PickupTypes::ammo));
    Run(0.02f);
    EXPECT_TRUE(controller->ammoHUD->Owner().ActiveSelf());
    EXPECT_EQ(controller->laserHUD->GetColor(), engine::Color::Red());
    EXPECT_EQ(controller->moveNotShootHUD->GetColor(), engine::Color::White());
}

TEST_F(SceneControllerTest, PauseStopsTimeBehindItsMenuAndResumeBringsBackTheHints) {
    Build();
    controller->PauseGame();
    EXPECT_EQ(world().GetTime().timeScale, 0.0f);
    EXPECT_TRUE(pauseMenu->ActiveSelf());
    EXPECT_FALSE(hints->ActiveSelf());
    controller->ResumeGame();
    EXPECT_EQ(world().GetTime().timeScale, 1.0f);
    EXPECT_FALSE(pauseMenu->ActiveSelf());
    EXPECT_TRUE(hints->ActiveSelf());
}

// The completion time is game time: a pause inside the run does not count.
TEST_F(SceneControllerTest, CompletionHidesTheRobotAndShowsItsScreenButSavesOnlyOnConfirmation) {
    Build();
    Run(1.5f);
    controller->PauseGame();
    Run(2.0f);
    controller->ResumeGame();
    Run(0.5f);
    controller->LevelComplete();
    EXPECT_EQ(controller->levelStats.levelStatus, LevelStatuses::completed);
    // The 0.02 s is the frame that Build runs. The 2 s spent paused are ticked but add nothing, so
    // about 2.02 s are expected, not 4.02 s.
    EXPECT_NEAR(controller->levelStats.completionTime, 0.02f + 1.5f + 0.5f, 1e-3f);
    EXPECT_FALSE(robot->Owner().ActiveSelf());
    EXPECT_TRUE(completeScreen->ActiveSelf());
    EXPECT_FALSE(hints->ActiveSelf());
    EXPECT_TRUE(Stored().empty());
    controller->SaveResultsAndReturnToLevelSelection();
    const auto saved = LevelStatsToPersist::FromJsonText(Stored());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->levelStatus, LevelStatuses::completed);
    EXPECT_TRUE(saved->ValidHash());
}

// A level opened by its path (no scene of that name among the assets) restarts from the same file.
TEST(SceneControllerRestart, ALevelOpenedByPathRestartsFromThatFile) {
    // The capture is set up first, so it sees every message from the load onwards, including one
    // from the restart.
    engine::LogCapture log;
    engine::SettingsStore store{":memory:"};
    engine::AssetDatabase assets{ZARBO_ASSETS_DIR};
    engine::SceneLoader loader{assets};
    engine::World world;
    world.SetSettings(&store);
    world.SetAssets(&assets);
    loader.Install(world);
    const std::string path =
        std::string(ZARBO_TEST_FIXTURES) + "/../game/level/fixtures/scenes/RestartByPath.json";
    ASSERT_TRUE(world.LoadScene(path));
    world.Tick(0.02f);
    auto* before = world.FindFirst<SceneController>();
    ASSERT_NE(before, nullptr);
    // Marks the old controller: after the restart, a health of 100 proves that a new one was
    // loaded, where 5 would mean that the old one is still there.
    before->robotHealth = 5;
    before->RestartLevel();
    // The restarted level is looked up only after a frame has run, and by a new search, since
    // `before` belongs to the scene that was replaced.
    world.Tick(0.02f);
    auto* after = world.FindFirst<SceneController>();
    ASSERT_NE(after, nullptr) << "the level is there again";
    EXPECT_EQ(after->robotHealth, 100);
    EXPECT_EQ(world.ActiveSceneName(), "RestartByPath");
    // This message would mean that the restart had looked for the level by its name, which the
    // assets do not have, instead of using the path.
    EXPECT_FALSE(log.Contains("no scene named"));
}

} // namespace
