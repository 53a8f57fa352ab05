// Pickups taken by the robot through the level controller, and the replenisher bringing them back.

#include "SpawningLevel.h"

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/data/CreateInstance.h"
#include "game/common/PickupTypes.h"
#include "game/spawning/Pickup.h"
#include "game/spawning/PickupReplenisher.h"
#include "game/spawning/TutorialPickupReplenisher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace spawning_test;
using game::Pickup;
using game::PickupReplenisher;
using game::PickupTypes;

namespace {

// Places pickups in a small level, lets the robot touch them or destroys them outright, and
// follows the replenisher as it brings them back. The replenisher records the pickups under its
// holder in the first steps, one slot each in a list per kind, and refills an emptied slot after
// that kind's interval. BuildLevel comes first, then BuildReplenisher where one is wanted, then
// Place, since each uses what the one before set up. This table is indexed by pickup type, which
// is a different order from that of the replenisher's lists.
constexpr std::array<const char*, 6> kTemplateOf = {"Pickup-magnet",    "Pickup-speed", "Pickup-health",
                                                    "Pickup-superjump", "Pickup-ammo",  "Pickup-jewel"};

class PickupTest : public ::testing::Test, public SpawningLevel {
protected:
    // Stays null in tests without a replenisher, so Place then creates pickups with no parent and
    // nothing brings them back.
    engine::SceneObject* holder = nullptr;
    PickupReplenisher* replenisher = nullptr;

    // The replenisher with the game's templates and its sounds; Tutorial picks the tutorial variant.
    template <class Replenisher = PickupReplenisher> void BuildReplenisher() {
        holder = Object("pickups", {0.0f, 0.0f});
        replenisher = holder->AddComponent<Replenisher>();
        replenisher->scene = &controller->Owner();
        // List 0 holds the crystals, which never return, so it gets no template and the loop
        // starts at 1.
        for (int list = 1; list < PickupReplenisher::listCount; ++list)
            replenisher->pickupTemplate[list] = Template(ListTemplate(list));
        replenisher->pickupAppears = Sound("appears");
        replenisher->ammoPickupCollected = Sound("ammo-collected");
        replenisher->magnetismPickupCollected = Sound("magnet-collected");
        replenisher->speedupPickupCollected = Sound("speed-collected");
        replenisher->superjumpPickupCollected = Sound("superjump-collected");
        replenisher->healthPickupCollected = Sound("health-collected");
    }

    static const char* ListTemplate(int list) {
        static constexpr std::array<PickupTypes, 6> kTypeOfList = {
            PickupTypes::jewel, PickupTypes::ammo,      PickupTypes::magnet,
            PickupTypes::speed, PickupTypes::superjump, PickupTypes::health};
        // Goes from list number to type and from type to template name. List 5, for example, is
        // health, which gives "Pickup-health".
        return kTemplateOf[static_cast<size_t>(kTypeOfList[static_cast<size_t>(list)])];
    }

    engine::AssetRef<engine::Template> Template(const std::string& name) {
        return {name, engine::Template::Load(assets, name)};
    }

    engine::SoundSource* Sound(const std::string& name) {
        auto* sound = Object(name, {0.0f, 0.0f})->AddComponent<engine::SoundSource>();
        // The sources share one clip; tests tell them apart by which source plays, so the name
        // only labels the object.
        sound->SetClip(engine::SoundClip::Load(assets, "pickup-ammo"));
        return sound;
    }

    // A pickup of `type` placed in the level, under the replenisher when there is one.
    Pickup* Place(PickupTypes type, engine::Vec2 at, float z = 0.0f) {
        engine::SceneObject* o =
            engine::CreateInstance(*world.ActiveScene(), kTemplateOf[static_cast<size_t>(type)], holder,
                                   {at.x, at.y, z}, engine::Quat::Identity());
        auto* pickup = o->Find<Pickup>();
        pickup->sceneControl = &controller->Owner();
        // A source of its own, different from the replenisher's, so a rebuilt pickup can be
        // recognized by the sound it carries.
        pickup->pickupSound = Sound("placed-sound");
        return pickup;
    }

    void Touch(const Pickup* pickup) {
        // Copied before the steps below, during which a taken pickup is destroyed and its
        // transform goes with it.
        const engine::Vec3 p = pickup->GetTransform().Position();
        PlaceRobot({p.x, p.y});
        Advance(0.1f);
        // Moving the robot away ends the contact, so that a pickup refused now can be touched
        // afresh by a later call.
        PlaceRobot({-50.0f, -50.0f});
        Advance(0.1f);
    }

    const game::LevelStatsToPersist& Stats() const { return controller->levelStats; }
};

TEST_F(PickupTest, EveryTypeIsTakenWithItsSoundAndCounted) {
    BuildLevel(0, {-50.0f, -50.0f});
    // Reduced health and empty ammo give the robot a use for both, since a pickup it cannot use is
    // refused.
    controller->robotHealth = 50;
    controller->playerAmmo = 0;
    std::vector<engine::Ref<Pickup>> placed;
    std::vector<engine::SoundSource*> sounds;
    for (int type = 0; type < 6; ++type) {
        Pickup* p = Place(static_cast<PickupTypes>(type), {4.0f * static_cast<float>(type), 10.0f});
        placed.push_back(p);
        // Kept apart from the pickup, which no longer exists when its sound is checked.
        sounds.push_back(p->pickupSound.Get());
    }
    Advance(0.04f);
    for (int type = 0; type < 6; ++type) {
        SCOPED_TRACE(kTemplateOf[static_cast<size_t>(type)]);
        Touch(placed[static_cast<size_t>(type)].Get());
        EXPECT_FALSE(placed[static_cast<size_t>(type)]) << "taken and removed";
        EXPECT_TRUE(sounds[static_cast<size_t>(type)]->IsPlaying());
    }
    // Stops before type 5, the crystal, which is counted in jewelsCollected instead.
    for (int type = 0; type < 5; ++type)
        EXPECT_EQ(Stats().pickupsCollected[static_cast<size_t>(type)], 1)
            << kTemplateOf[static_cast<size_t>(type)];
    EXPECT_EQ(Stats().jewelsCollected, 1);
    EXPECT_GT(controller->robotHealth, 50);
}

TEST_F(PickupTest, ARefusedPickupStaysInPlaceAndInItsSlotUntilTheRobotCanUseIt) {
    BuildLevel(0, {-50.0f, -50.0f});
    BuildReplenisher();
    Pickup* kit = Place(PickupTypes::health, {3.0f, 3.0f});
    // Lets the replenisher record the kit, so that the slot checks below have something to look
    // at.
    Advance(0.04f);
    ASSERT_EQ(replenisher->healthkits.size(), 1u);

    Touch(kit);
    ASSERT_EQ(replenisher->healthkits[0].Get(), kit) << "refused at full health";
    EXPECT_EQ(kit->GetTransform().Position(), engine::Vec3(3.0f, 3.0f, 0.0f));
    EXPECT_FALSE(kit->pickupSound->IsPlaying());
    EXPECT_EQ(Stats().pickupsCollected[static_cast<size_t>(PickupTypes::health)], 0);

    controller->robotHealth = 60;
    Touch(kit);
    EXPECT_FALSE(replenisher->healthkits[0]) << "taken on the next touch";
    EXPECT_GT(controller->robotHealth, 60);
}

// A crystal rests 7 s, then makes two hops of height 1 within a second. It may be placed off the
// game plane, here at z = 3, and keeps that depth until its first hop sets z to 0.
TEST_F(PickupTest, CrystalsHopTwiceAfterEachRestAndComeDownToTheGamePlane) {
    BuildLevel();
    Pickup* crystal = Place(PickupTypes::jewel, {2.0f, 5.0f}, 3.0f);
    auto height = [&] { return crystal->GetTransform().Position().y - 5.0f; };
    Advance(6.9f);
    EXPECT_EQ(crystal->GetTransform().Position(), engine::Vec3(2.0f, 5.0f, 3.0f)) << "resting";
    float highest = 0.0f;
    int hops = 0;
    float previous = 0.0f;
    bool rising = false;
    // Sixty steps cover the last 0.1 s of the rest and the whole second of hopping.
    for (int frame = 0; frame < 60; ++frame) {
        world.Tick(kFrame);
        const float h = height();
        // A hop is counted when the height starts to rise after not rising. This has to be
        // compared before the flag and the previous height are updated.
        if (h > previous && !rising) ++hops;
        rising = h > previous;
        previous = h;
        highest = std::max(highest, h);
        if (hops > 0) {
            EXPECT_EQ(crystal->GetTransform().Position().z, 0.0f);
        }
    }
    EXPECT_EQ(hops, 2);
    EXPECT_NEAR(highest, 1.0f, 0.01f);
    EXPECT_EQ(height(), 0.0f) << "back at rest after a second";
    Advance(6.8f);
    EXPECT_EQ(height(), 0.0f);
    Advance(0.3f);
    EXPECT_GT(height(), 0.5f) << "hopping again 7 s later";
}

struct IntervalCase {
    int storedDifficulty;
    // ammo, magnet, speed, superjump, health
    std::array<float, 5> seconds;

    // Found by GoogleTest through the argument type, so a failure names the stored difficulty
    // instead of dumping raw bytes.
    friend void PrintTo(const IntervalCase& c, std::ostream* out) {
        *out << "stored difficulty " << c.storedDifficulty;
    }
};

class PickupIntervalTest : public PickupTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(PickupIntervalTest, TakenPickupsComeBackAfterTheIntervalOfTheirTypeAndDifficulty) {
    const IntervalCase& c = GetParam();
    BuildLevel(c.storedDifficulty, {-50.0f, -50.0f});
    BuildReplenisher();
    constexpr std::array<PickupTypes, 5> order = {PickupTypes::ammo, PickupTypes::magnet, PickupTypes::speed,
                                                  PickupTypes::superjump, PickupTypes::health};
    // Destroyed before the first step, but removal waits for that step, so the replenisher still
    // records a slot for each. They count as taken almost at time 0, which lets the clock be
    // compared directly with the interval.
    for (size_t i = 0; i < order.size(); ++i)
        world.Destroy(&Place(order[i], {3.0f * static_cast<float>(i), 2.0f})->Owner());
    world.Tick(kFrame);
    std::array<float, 5> back{};
    // At 0.1 s a step this allows 1010 s, just over the longest interval of 1000 s. Health is the
    // slowest kind in each row, so its return ends the loop.
    for (int frame = 0; frame < 10100 && back[4] == 0.0f; ++frame) {
        world.Tick(0.1f);
        // Zero in `back` means not yet returned; the time is stored once, when the first slot of
        // the list is filled again. List 1 goes to entry 0, as list 0 is the crystals.
        for (size_t list = 1; list <= 5; ++list)
            if (back[list - 1] == 0.0f && (*replenisher->pickupIndex[list])[0])
                back[list - 1] = static_cast<float>(world.GetTime().now);
    }
    // A stored 7 is used as 3 and a stored -2 as 0, so those rows repeat the intervals of the
    // nearest valid difficulty.
    EXPECT_EQ(replenisher->currentDifficultyLevel, std::clamp(c.storedDifficulty, 0, 3));
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(back[i], c.seconds[i], 0.15f) << "list " << i + 1;
}

// Values the start screen never stores are clamped to the table.
INSTANTIATE_TEST_SUITE_P(
    PickupDifficulties, PickupIntervalTest,
    ::testing::Values(IntervalCase{0, {20, 20, 20, 20, 500}}, IntervalCase{1, {35, 35, 40, 40, 750}},
                      IntervalCase{2, {45, 45, 40, 40, 1000}}, IntervalCase{3, {55, 55, 40, 40, 1000}},
                      IntervalCase{7, {55, 55, 40, 40, 1000}}, IntervalCase{-2, {20, 20, 20, 20, 500}}),
    [](const ::testing::TestParamInfo<IntervalCase>& instance) {
        // Test names may not contain a minus sign, so -2 becomes "StoredDifficultyMinus2".
        const int d = instance.param.storedDifficulty;
        return "StoredDifficulty" + std::string(d < 0 ? "Minus" : "") + std::to_string(d < 0 ? -d : d);
    });

TEST_F(PickupTest, ARebuiltPickupIsFreshWithItsOwnTypesSoundAndAnnounced) {
    BuildLevel(0, {-50.0f, -50.0f});
    BuildReplenisher();
    Pickup* placed = Place(PickupTypes::superjump, {6.0f, 1.0f});
    Advance(0.04f);
    // Removed without the robot, so the statistics stay at zero and the count of 1 further down
    // comes from the rebuilt pickup alone.
    world.Destroy(&placed->Owner());
    // Just past the 20 s that superjumps take at difficulty 0.
    Advance(20.1f);
    Pickup* rebuilt = replenisher->superjumps[0].Get();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->Owner().Parent(), holder);
    EXPECT_EQ(rebuilt->GetTransform().Position(), engine::Vec3(6.0f, 1.0f, 0.0f));
    EXPECT_EQ(rebuilt->pickupSound.Get(), replenisher->superjumpPickupCollected.Get());
    EXPECT_EQ(rebuilt->sceneControl.Get(), &controller->Owner());
    // The one appearance sound is moved to wherever a pickup comes back, so that it is heard from
    // there.
    EXPECT_EQ(replenisher->pickupAppears->GetTransform().Position(), engine::Vec3(6.0f, 1.0f, 0.0f));
    EXPECT_TRUE(replenisher->pickupAppears->IsPlaying());

    Touch(rebuilt);
    EXPECT_EQ(Stats().pickupsCollected[static_cast<size_t>(PickupTypes::superjump)], 1);
    EXPECT_FALSE(replenisher->superjumps[0]);
    EXPECT_TRUE(replenisher->superjumpPickupCollected->IsPlaying());
}

TEST_F(PickupTest, AnInactivePickupIsRecordedAndRebuiltOnceDestroyed_CrystalsNeverReturn) {
    BuildLevel(0, {-50.0f, -50.0f});
    BuildReplenisher();
    Pickup* hidden = Place(PickupTypes::magnet, {1.0f, 7.0f});
    // Hidden before the first step, to show that the replenisher records inactive pickups as well.
    hidden->Owner().SetActive(false);
    Pickup* crystal = Place(PickupTypes::jewel, {9.0f, 7.0f});
    Advance(0.04f);
    ASSERT_EQ(replenisher->magnets.size(), 1u);
    ASSERT_EQ(replenisher->jewels.size(), 1u);
    world.Destroy(&crystal->Owner());

    // One whole interval passes while the magnet is only hidden. An occupied slot is left alone,
    // so the same object must still be in it.
    Advance(20.1f);
    EXPECT_EQ(replenisher->magnets[0].Get(), hidden) << "still there: nothing to rebuild";
    world.Destroy(&hidden->Owner());
    Advance(20.1f);
    Pickup* rebuilt = replenisher->magnets[0].Get();
    ASSERT_NE(rebuilt, nullptr);
    // The replacement is active although the original was hidden: it does not take over that
    // state.
    EXPECT_TRUE(rebuilt->Owner().ActiveInHierarchy());
    EXPECT_EQ(rebuilt->GetTransform().Position(), engine::Vec3(1.0f, 7.0f, 0.0f));

    // Several more 20 s rounds, enough for a crystal to return if it were treated like the other
    // kinds.
    Advance(100.0f);
    EXPECT_FALSE(replenisher->jewels[0]);
    EXPECT_EQ(holder->ChildCount(), 1u) << "only the rebuilt magnet";
}

TEST_F(PickupTest, TheTutorialBringsOneTakenPickupBackEvery8SecondsAtAnyDifficulty) {
    // At difficulty 3 the ordinary replenisher would take 55 s for ammo, so a return after 8 s
    // shows the stored difficulty is not used.
    BuildLevel(3, {-50.0f, -50.0f});
    BuildReplenisher<game::TutorialPickupReplenisher>();
    for (int i = 0; i < 3; ++i)
        world.Destroy(&Place(PickupTypes::ammo, {2.0f * static_cast<float>(i), 4.0f})->Owner());
    Pickup* kit = Place(PickupTypes::health, {10.0f, 4.0f});
    world.Destroy(&kit->Owner());
    world.Tick(kFrame);
    auto ammoBack = [&] {
        int n = 0;
        for (const auto& slot : replenisher->ammos) n += slot ? 1 : 0;
        return n;
    };
    // Each wake-up comes 8 s after the last one ended, which includes a frame per full slot scanned.
    const float expected[] = {8.0f, 16.0f, 24.0f};
    for (int back = 1; back <= 3; ++back) {
        RunUntil([&] { return ammoBack() == back; }, 30.0f);
        EXPECT_NEAR(static_cast<float>(world.GetTime().now), expected[back - 1], 0.15f) << back << " back";
    }
    EXPECT_TRUE(replenisher->healthkits[0]) << "health too, after 8 s";
}

TEST_F(PickupTest, BadDataIsNamedInTheLogAndTheRestKeepsWorking) {
    engine::LogCapture log;
    BuildLevel(9, {-50.0f, -50.0f});
    BuildReplenisher();
    replenisher->pickupTemplate[5] = {};
    Pickup* odd = Place(PickupTypes::ammo, {0.0f, 3.0f});
    // Changed before the first step, when the replenisher sorts pickups into lists. It belongs to
    // none of them, so only the second ammo pickup is recorded.
    odd->pickupType = 9;
    Pickup* kit = Place(PickupTypes::health, {4.0f, 3.0f});
    Pickup* ammo = Place(PickupTypes::ammo, {8.0f, 3.0f});
    Advance(0.04f);
    EXPECT_TRUE(log.Contains("pickups: difficulty 9 in the settings store is outside 0 to 3; using 3"));
    EXPECT_TRUE(log.Contains("pickups/Pickup-ammo has pickupType 9, not 0 to 5"));
    EXPECT_TRUE(replenisher->ammos.size() == 1 && replenisher->ammos[0].Get() == ammo);

    world.Destroy(&kit->Owner());
    world.Destroy(&ammo->Owner());
    // Difficulty 9 is used as 3, where health takes 1000 s; only then is its empty template needed
    // and reported. Ammo, at 55 s, is back long before.
    Advance(1000.1f);
    EXPECT_TRUE(log.Contains("pickups: pickupTemplate 5 is empty, so a taken pickup cannot come back"));
    EXPECT_TRUE(replenisher->ammos[0]) << "the other kinds still come back";
}

} // namespace
