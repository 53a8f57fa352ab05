// Ten minutes of a level-sized scene at difficulty 3 with every enemy kind, culling at work and the robot
// killing an enemy at random every second: the host rebuilds what is killed, the number of objects levels
// off instead of growing, and nothing crashes.

#include "tests/game/enemies/ArenaWorld.h"

#include "game/spawning/EnemyReplenisher.h"
#include "game/spawning/FixedGun.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using namespace game;
using namespace game::testing;
using Kind = EnemyReplenisher::Kind;

namespace {

// Where each slot stands: a pointer that changed to another living enemy is a rebuild, one that went
// empty a kill.
struct SlotWatch {
    std::vector<const void*> last;
    int kills = 0;
    int rebuilds = 0;
    std::set<int> kindsRebuilt;

    void Look(const EnemyReplenisher& host) {
        std::vector<const void*> now;
        std::vector<int> kinds;
        for (int k = 0; k < EnemyReplenisher::kindCount; ++k)
            for (std::size_t s = 0; s < host.SlotCount(static_cast<Kind>(k)); ++s) {
                now.push_back(Occupant(host, static_cast<Kind>(k), s));
                kinds.push_back(k);
            }
        if (!last.empty())
            for (std::size_t i = 0; i < now.size(); ++i) {
                if (now[i] == last[i]) continue;
                if (now[i] == nullptr) {
                    ++kills;
                } else {
                    ++rebuilds;
                    kindsRebuilt.insert(kinds[i]);
                }
            }
        last = now;
    }

    static const void* Occupant(const EnemyReplenisher& host, Kind kind, std::size_t slot) {
        if (!host.SlotAlive(kind, slot)) return nullptr;
        switch (kind) {
        case Kind::fixedGun:
            // The gun, not its mount, which stands empty until the rebuild replaces it.
            return host.fixedGuns[slot] ? host.fixedGuns[slot]->FindBelow<FixedGun>(true) : nullptr;
        case Kind::breeder:
            return host.breeders[slot].Get();
        case Kind::iceBreeder:
            return host.iceBreeders[slot].Get();
        case Kind::enemyRobot:
            return host.enemyRobots[slot].Get();
        case Kind::scorpion:
            return host.enemyScorpions[slot].Get();
        case Kind::cockroach:
            return host.enemyCockroaches[slot].Get();
        case Kind::slug:
            return host.enemySlugs[slot].Get();
        case Kind::dragonfly:
            return host.robotDragonflies[slot].Get();
        case Kind::bat:
            return host.robotBats[slot].Get();
        case Kind::wasp:
            return host.robotWasps[slot].Get();
        case Kind::tracker:
            return host.robotTrackers[slot].Get();
        case Kind::kindCount:
            break;
        }
        return nullptr;
    }

    std::size_t Empty() const {
        std::size_t empty = 0;
        for (const void* occupant : last) empty += occupant == nullptr;
        return empty;
    }
};

std::size_t ObjectCount(const engine::World& world) {
    std::size_t n = 0;
    world.ForEachObject([&](engine::SceneObject&) { ++n; });
    return n;
}

// Every shootable of the host's that stands, the breeders' offspring too.
std::vector<ShootableItem*> Targets(engine::SceneObject& host) {
    std::vector<ShootableItem*> targets;
    for (const auto& child : host.Children())
        if (auto* shootable = child->FindBelow<ShootableItem>(); shootable && !child->IsDestroying())
            targets.push_back(shootable);
    return targets;
}

TEST(ReplenishmentSoak, TenMinutesAtDifficulty3KillsAndRebuildsBalanceAndObjectsLevelOff) {
    ArenaWorld w(3, "../spawning/Replenishment");
    engine::SceneObject* hostObject = w.world.Find("Enemies");
    ASSERT_NE(hostObject, nullptr);
    auto* host = hostObject->Find<EnemyReplenisher>();
    std::mt19937 random(5);
    SlotWatch watch;
    std::size_t objectsAt200 = 0;
    std::size_t mostObjects = 0;
    std::size_t slots = 0;
    const int steps = static_cast<int>(600.0f / ArenaWorld::kStep);
    for (int i = 0; i < steps; ++i) {
        // The robot stays in the middle of the level, alive.
        w.controller->robotHealth = 100;
        w.Step();
        watch.Look(*host);
        if (i == 0) {
            slots = watch.last.size();
            EXPECT_EQ(slots, 31u) << "every kind of the scene recorded, the one absent when hard not";
            EXPECT_EQ(watch.Empty(), 0u);
        }
        // A bolt's worth of damage a second, enough to kill all but a breeder at once.
        if (i % 50 == 25) {
            std::vector<ShootableItem*> targets = Targets(*hostObject);
            if (!targets.empty()) {
                ShootableItem* target =
                    targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(random)];
                const int hits = target->Owner().Find<Breeder>() ? 1 : 20;
                for (int h = 0; h < hits; ++h) target->ItemShot({30.0f, 0.0f});
            }
        }
        const std::size_t objects = ObjectCount(w.world);
        mostObjects = std::max(mostObjects, objects);
        if (i == static_cast<int>(200.0f / ArenaWorld::kStep)) objectsAt200 = objects;
    }
    // Kills and rebuilds balance: every slot killed is back or waiting, and every kind came back.
    EXPECT_GT(watch.kills, 100);
    EXPECT_EQ(watch.kills - watch.rebuilds, static_cast<int>(watch.Empty()));
    EXPECT_LE(watch.Empty(), slots / 2);
    EXPECT_EQ(watch.kindsRebuilt.size(), static_cast<std::size_t>(EnemyReplenisher::kindCount));
    // Memory stays flat: the scene holds about as many objects after ten minutes as after three.
    const std::size_t objectsAt600 = ObjectCount(w.world);
    EXPECT_LT(objectsAt600, objectsAt200 * 3 / 2);
    EXPECT_LT(mostObjects, objectsAt200 * 2);
    std::printf("soak: %d kills, %d rebuilds, %zu empty at the end; objects %zu at 200 s, %zu at 600 s, %zu "
                "at most\n",
                watch.kills, watch.rebuilds, watch.Empty(), objectsAt200, objectsAt600, mostObjects);
}

} // namespace
