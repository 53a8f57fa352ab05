/*
 * Remembers the active enemies standing under the host at its first frame and brings destroyed
 * ones back at their recorded places. The intervals and records are built before the sequences
 * start, because the sequences rely on both. Each kind with enemies and a template gets one
 * endless ReplenishKind, which finds an empty slot each round and hands it to RebuildKind to show
 * the effect, wait and build. Each kind's lists are parallel, one index meaning one enemy, and
 * WithKind gives generic code access to them.
 */
#include "game/spawning/EnemyReplenisher.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/JsonFieldWriter.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Body2D.h"
#include "game/common/DifficultyLevels.h"
#include "game/enemies/EnemyCockroach.h"
#include "game/enemies/EnemyRobot.h"
#include "game/enemies/EnemySlug.h"
#include "game/enemies/RobotBat.h"
#include "game/enemies/RobotTracker.h"
#include "game/enemies/RobotWasp.h"
#include "game/level/PlayerControl.h"
#include "game/spawning/BreederIce.h"
#include "game/spawning/FixedGun.h"
#include "game/spawning/HostDifficulty.h"
#include "game/spawning/Squidrin.h"

#include <type_traits>

namespace game {

ZARBO_COMPONENT(EnemyReplenisher);

namespace {
// Every enemy component carries its kind in thisEnemyType. Squidrins neither learn the difficulty nor are
// rebuilt, so they may stand anywhere.
bool IsHostedEnemy(engine::Component& component) {
    if (dynamic_cast<const Squidrin*>(&component)) return false;
    // The component's own Fields runs against a writer limited to one name, so an enemy is
    // recognised by the field it declares and no list of classes has to be kept here.
    engine::Json fields;
    engine::JsonFieldWriter writer(fields);
    writer.OnlyField("thisEnemyType");
    component.Fields(writer);
    return fields.contains("thisEnemyType");
}

bool IsHost(const engine::SceneObject* object) {
    return object && object->Find<EnemyReplenisher>();
}

// An enemy is a direct child of the host; a fixed gun sits on a mount that is.
bool UnderHost(const engine::Component& enemy) {
    const engine::SceneObject* object = &enemy.Owner();
    if (!dynamic_cast<const FixedGun*>(&enemy)) return IsHost(object->Parent());
    // The gun itself is tried first, which covers a gun standing directly under the host; after
    // that each ancestor is tried in turn up to the root.
    for (; object; object = object->Parent())
        if (IsHost(object->Parent())) return true;
    return false;
}

// The initialiser registers the check during static initialisation. The constant exists only to
// make that call happen, hence the attribute.
[[maybe_unused]] const bool kPlacesChecked = engine::TextCheckRegistry::Instance().AddSceneCheck(
    [](const engine::Scene& scene, const std::string&, const engine::TextCheckRegistry::SceneReport& report) {
        scene.ForEachObject([&](engine::SceneObject& object) {
            for (const auto& component : object.Components()) {
                // Enemies the scene leaves disabled are on show, never in play.
                if (!component->Enabled() || !IsHostedEnemy(*component) || UnderHost(*component)) continue;
                const bool gun = dynamic_cast<const FixedGun*>(component.get()) != nullptr;
                report(object.Path() + ": " + std::string(component->TypeName()),
                       std::string(gun ? "its mount is not a direct child" : "not a direct child") +
                           " of the enemy host (the object with the EnemyReplenisher); it gets no difficulty "
                           "level and is never rebuilt");
            }
        });
    });

using Kind = EnemyReplenisher::Kind;

// The order in which a child is tested for the kinds, derived kinds before their bases, and in which the
// kinds' sequences start.
constexpr std::array<Kind, EnemyReplenisher::kindCount> kTestOrder{
    Kind::iceBreeder, Kind::bat,      Kind::cockroach,  Kind::slug,     Kind::tracker,  Kind::wasp,
    Kind::breeder,    Kind::fixedGun, Kind::enemyRobot, Kind::scorpion, Kind::dragonfly};

// Indexed by a Kind's value, so the order has to follow the enum, as in BuildReplenishTimes, and
// not kTestOrder.
constexpr std::array<const char*, EnemyReplenisher::kindCount> kKindNames{
    "breeder", "fixed gun", "enemy robot", "scorpion", "dragonfly", "ice breeder",
    "bat",     "cockroach", "slug",        "tracker",  "wasp"};

// Equal to kGrowUntil in EnemyAppears.cpp, so the enemy arrives when the mark is largest. Change
// the two together.
constexpr float kAppearanceLead = 1.0f;
constexpr std::size_t kMediumColumn = 2;

// One kind's lists, entry i of each for enemy i; the records a kind does not keep are null.
template <class T> struct Slots {
    using Enemy = T;
    Kind kind;
    // References and pointers to the host's own members, so a Slots passed by value still changes
    // the host's lists. It must not outlive the host.
    std::vector<engine::Ref<T>>& enemies;
    std::vector<engine::Vec3>& positions;
    std::vector<float>* rotations;
    std::vector<std::string>* movePrograms;
    std::vector<std::string>* exceptionZones;
    std::vector<engine::Ref<engine::SceneObject>>* parentsForProjectiles;
    engine::AssetRef<engine::Template>& enemyTemplate;
};

// Enemies with a move program, exception zones and a player reference. A type lacking one of these
// members drops out without an error, and its program is then neither recorded nor restored. A
// type that qualifies needs non-null movePrograms and exceptionZones in WithKind, because Record
// and RebuildEnemy use them unchecked.
template <class T>
concept Programmed = requires(T& t) {
    t.Program().moveProgram;
    t.Zones().exceptionZones;
    t._player;
};
// The same rule holds here: a type that qualifies needs a non-null parentsForProjectiles in
// WithKind.
template <class T>
concept Shooter = requires(T& t) {
    t.parentForProjectiles;
};

// A mount whose gun stood directly under the host is the gun's own object: it lives while it exists.
bool MountAlive(const engine::Ref<engine::SceneObject>& mount) {
    // The mount's existence alone is not enough, since a separate mount can outlast its gun. Any
    // child left on it counts as life, not just a gun.
    return mount && (mount->ChildCount() > 0 || mount->Find<FixedGun>());
}
} // namespace

// Turns a kind known at run time into a type known at compile time: f is called with the Slots of
// the matching enemy class, so a generic lambda is compiled for each class. It must return the
// same type for all of them, because the single return type here is deduced from every return
// statement.
template <class F> decltype(auto) EnemyReplenisher::WithKind(Kind kind, F&& f) {
    switch (kind) {
    case breeder:
        return f(Slots<Breeder>{kind, breeders, breederPositions, nullptr, nullptr, nullptr, nullptr,
                                breederTemplate});
    case fixedGun:
        // What is tracked for a gun is its mount, a plain SceneObject. That type is also how the
        // generic code below tells guns from the other kinds.
        return f(Slots<engine::SceneObject>{kind, fixedGuns, fixedGunPositions, &fixedGunRotations, nullptr,
                                            nullptr, &fixedGunParentsForProjectiles, fixedGunTemplate});
    case enemyRobot:
        return f(Slots<EnemyRobot>{kind, enemyRobots, enemyRobotPositions, &enemyRobotRotations,
                                   &enemyRobotMovePrograms, &enemyRobotExceptionZones, nullptr,
                                   enemyRobotTemplate});
    case scorpion:
        return f(Slots<EnemyScorpion>{kind, enemyScorpions, enemyScorpionPositions, &enemyScorpionRotations,
                                      &enemyScorpionMovePrograms, &enemyScorpionExceptionZones,
                                      &enemyScorpionParentsForProjectiles, enemyScorpionTemplate});
    case dragonfly:
        return f(Slots<RobotDragonfly>{kind, robotDragonflies, robotDragonflyPositions, nullptr,
                                       &robotDragonflyMovePrograms, &robotDragonflyExceptionZones,
                                       &robotDragonflyParentsForProjectiles, robotDragonflyTemplate});
    case iceBreeder:
        return f(Slots<BreederIce>{kind, iceBreeders, iceBreederPositions, nullptr, nullptr, nullptr, nullptr,
                                   iceBreederTemplate});
    case bat:
        return f(Slots<RobotBat>{kind, robotBats, robotBatPositions, nullptr, &robotBatMovePrograms,
                                 &robotBatExceptionZones, &robotBatParentsForProjectiles, robotBatTemplate});
    case cockroach:
        return f(Slots<EnemyCockroach>{kind, enemyCockroaches, enemyCockroachPositions,
                                       &enemyCockroachRotations, &enemyCockroachMovePrograms,
                                       &enemyCockroachExceptionZones, &enemyCockroachParentsForProjectiles,
                                       enemyCockroachTemplate});
    case slug:
        return f(Slots<EnemySlug>{kind, enemySlugs, enemySlugPositions, &enemySlugRotations,
                                  &enemySlugMovePrograms, &enemySlugExceptionZones,
                                  &enemySlugParentsForProjectiles, enemySlugTemplate});
    case tracker:
        return f(Slots<RobotTracker>{kind, robotTrackers, robotTrackerPositions, nullptr,
                                     &robotTrackerMovePrograms, &robotTrackerExceptionZones, nullptr,
                                     robotTrackerTemplate});
    case wasp:
    case kindCount:
        break;
    }
    // Stands outside the switch so that every path returns a value. It names wasp instead of
    // passing kind on, so that the Slots stay consistent if kindCount ever gets here.
    return f(Slots<RobotWasp>{wasp, robotWasps, robotWaspPositions, nullptr, &robotWaspMovePrograms,
                              &robotWaspExceptionZones, &robotWaspParentsForProjectiles, robotWaspTemplate});
}

template <class F> decltype(auto) EnemyReplenisher::WithKind(Kind kind, F&& f) const {
    // Drops const so that one table serves both versions. A callable passed through the const
    // version must therefore only read, as those in SlotCount and SlotAlive do.
    return const_cast<EnemyReplenisher*>(this)->WithKind(kind, std::forward<F>(f));
}

// Visits the recorded lists as well as the templates and intervals; pending_ is left out, since
// RecordChildren sizes it at run time. A new kind needs its group here and also an entry in
// kTestOrder, kKindNames, WithKind and BuildReplenishTimes.
void EnemyReplenisher::Fields(engine::FieldVisitor& v) {
    v.Field("enemyAppears", enemyAppears);
    v.Field("player", player);
    v.EnumField<DifficultyLevels>("currentDifficultyLevel", currentDifficultyLevel);
    v.Field("replenishTimes", replenishTimes);

    v.Field("breeders", breeders);
    v.Field("breederPositions", breederPositions);
    v.Field("breederTemplate", breederTemplate);
    v.Field("breederRegenTimes", breederRegenTimes);

    v.Field("fixedGuns", fixedGuns);
    v.Field("fixedGunPositions", fixedGunPositions);
    v.Field("fixedGunRotations", fixedGunRotations);
    v.Field("fixedGunAimFocus", fixedGunAimFocus);
    v.Field("fixedGunAimWidth", fixedGunAimWidth);
    v.Field("fixedGunParentsForProjectiles", fixedGunParentsForProjectiles);
    v.Field("fixedGunTemplate", fixedGunTemplate);
    v.Field("fixedGunRegenTimes", fixedGunRegenTimes);

    v.Field("enemyRobots", enemyRobots);
    v.Field("enemyRobotPositions", enemyRobotPositions);
    v.Field("enemyRobotRotations", enemyRobotRotations);
    v.Field("enemyRobotMovePrograms", enemyRobotMovePrograms);
    v.Field("enemyRobotExceptionZones", enemyRobotExceptionZones);
    v.Field("enemyRobotTemplate", enemyRobotTemplate);
    v.Field("enemyRobotRegenTimes", enemyRobotRegenTimes);

    v.Field("enemyScorpions", enemyScorpions);
    v.Field("enemyScorpionPositions", enemyScorpionPositions);
    v.Field("enemyScorpionRotations", enemyScorpionRotations);
    v.Field("enemyScorpionMovePrograms", enemyScorpionMovePrograms);
    v.Field("enemyScorpionExceptionZones", enemyScorpionExceptionZones);
    v.Field("enemyScorpionParentsForProjectiles", enemyScorpionParentsForProjectiles);
    v.Field("enemyScorpionTemplate", enemyScorpionTemplate);
    v.Field("scorpionRegenTimes", scorpionRegenTimes);

    v.Field("robotDragonflies", robotDragonflies);
    v.Field("robotDragonflyPositions", robotDragonflyPositions);
    v.Field("robotDragonflyMovePrograms", robotDragonflyMovePrograms);
    v.Field("robotDragonflyExceptionZones", robotDragonflyExceptionZones);
    v.Field("robotDragonflyParentsForProjectiles", robotDragonflyParentsForProjectiles);
    v.Field("robotDragonflyTemplate", robotDragonflyTemplate);
    v.Field("dragonflyRegenTimes", dragonflyRegenTimes);

    v.Field("iceBreeders", iceBreeders);
    v.Field("iceBreederPositions", iceBreederPositions);
    v.Field("iceBreederTemplate", iceBreederTemplate);
    v.Field("iceBreederRegenTimes", iceBreederRegenTimes);

    v.Field("robotBats", robotBats);
    v.Field("robotBatPositions", robotBatPositions);
    v.Field("robotBatMovePrograms", robotBatMovePrograms);
    v.Field("robotBatExceptionZones", robotBatExceptionZones);
    v.Field("robotBatParentsForProjectiles", robotBatParentsForProjectiles);
    v.Field("robotBatTemplate", robotBatTemplate);
    v.Field("batRegenTimes", batRegenTimes);

    v.Field("enemyCockroaches", enemyCockroaches);
    v.Field("enemyCockroachPositions", enemyCockroachPositions);
    v.Field("enemyCockroachRotations", enemyCockroachRotations);
    v.Field("enemyCockroachMovePrograms", enemyCockroachMovePrograms);
    v.Field("enemyCockroachExceptionZones", enemyCockroachExceptionZones);
    v.Field("enemyCockroachParentsForProjectiles", enemyCockroachParentsForProjectiles);
    v.Field("enemyCockroachTemplate", enemyCockroachTemplate);
    v.Field("cockroachRegenTimes", cockroachRegenTimes);

    v.Field("enemySlugs", enemySlugs);
    v.Field("enemySlugPositions", enemySlugPositions);
    v.Field("enemySlugRotations", enemySlugRotations);
    v.Field("enemySlugMovePrograms", enemySlugMovePrograms);
    v.Field("enemySlugExceptionZones", enemySlugExceptionZones);
    v.Field("enemySlugParentsForProjectiles", enemySlugParentsForProjectiles);
    v.Field("enemySlugTemplate", enemySlugTemplate);
    v.Field("slugRegenTimes", slugRegenTimes);

    v.Field("robotTrackers", robotTrackers);
    v.Field("robotTrackerPositions", robotTrackerPositions);
    v.Field("robotTrackerMovePrograms", robotTrackerMovePrograms);
    v.Field("robotTrackerExceptionZones", robotTrackerExceptionZones);
    v.Field("robotTrackerTemplate", robotTrackerTemplate);
    v.Field("trackerRegenTimes", trackerRegenTimes);

    v.Field("robotWasps", robotWasps);
    v.Field("robotWaspPositions", robotWaspPositions);
    v.Field("robotWaspMovePrograms", robotWaspMovePrograms);
    v.Field("robotWaspExceptionZones", robotWaspExceptionZones);
    v.Field("robotWaspParentsForProjectiles", robotWaspParentsForProjectiles);
    v.Field("robotWaspTemplate", robotWaspTemplate);
    v.Field("waspRegenTimes", waspRegenTimes);
}

void EnemyReplenisher::OnCreate() {
    // Read at creation, so that the level is known before any object's first frame. Interval uses
    // it to choose its column.
    currentDifficultyLevel = GetWorld().Settings().GetInt("difficulty", defaultDifficultyLevel);
}

void EnemyReplenisher::BeforeFirstFrame() {
    // 1. The intervals in kind order.
    BuildReplenishTimes();
    // 2. and 3. The active enemies among the children, with their records.
    RecordChildren();
    // 4. One sequence for each kind that has enemies.
    StartSequences();
}

void EnemyReplenisher::BuildReplenishTimes() {
    // The rows follow the order of Kind, because Interval indexes them by it. They are copies, so
    // a change to a kind's own times after this has no effect on the running sequences.
    replenishTimes = {breederRegenTimes,   fixedGunRegenTimes,   enemyRobotRegenTimes, scorpionRegenTimes,
                      dragonflyRegenTimes, iceBreederRegenTimes, batRegenTimes,        cockroachRegenTimes,
                      slugRegenTimes,      trackerRegenTimes,    waspRegenTimes};
}

// Tries the time for the current level, then the kind's medium time, then the built-in medium
// default. If Pick gives 0 from a row of 30, 0, 20, 10, the answer is 20; with 0 in the medium
// column as well, the default row decides.
float EnemyReplenisher::Interval(Kind kind) const {
    const RegenTimes& row = replenishTimes[static_cast<std::size_t>(kind)];
    // `!(x > 0)` also turns away a value that is not a number.
    if (const float wanted = HostDifficulty::Pick(row, currentDifficultyLevel); wanted > 0.0f) return wanted;
    if (row[kMediumColumn] > 0.0f) return row[kMediumColumn];
    return defaultRegenTimes[static_cast<std::size_t>(kind)][kMediumColumn];
}

void EnemyReplenisher::RecordChildren() {
    for (const auto& child : Owner().Children()) {
        // An inactive child gets no slot and so is not brought back. Whatever switches enemies off
        // for a while must act after this point.
        if (!child->ActiveSelf()) continue;
        for (const Kind kind : kTestOrder)
            if (WithKind(kind, [&](auto slots) { return Record(slots, *child); })) break;
    }
    // One flag for each slot, sized once the recording is done. The number of slots is fixed from
    // here on, because rebuilds replace entries and add none.
    for (int k = 0; k < kindCount; ++k) pending_[k].assign(SlotCount(static_cast<Kind>(k)), false);
}

// Gives false, with nothing stored, when the child is not of this kind, so the caller goes on to
// the next. Otherwise every list the kind keeps grows by one entry in the same call, which is what
// keeps the indices aligned.
template <class Slots> bool EnemyReplenisher::Record(Slots& slots, engine::SceneObject& child) {
    using T = typename Slots::Enemy;
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
        return RecordGun(child);
    } else {
        T* enemy = child.Find<T>();
        if (!enemy) return false;
        const engine::Transform& t = child.GetTransform();
        slots.enemies.push_back(enemy);
        slots.positions.push_back(t.Position());
        if (slots.rotations) slots.rotations->push_back(t.Angles().z);
        if constexpr (Programmed<T>) {
            slots.movePrograms->push_back(enemy->Program().moveProgram);
            slots.exceptionZones->push_back(enemy->Zones().exceptionZones);
        }
        if constexpr (Shooter<T>) slots.parentsForProjectiles->push_back(enemy->parentForProjectiles);
        return true;
    }
}

// The mount is the gun's parent, or the gun's own object when the gun stands directly under the host, so
// that a rebuild never destroys the host.
bool EnemyReplenisher::RecordGun(engine::SceneObject& child) {
    FixedGun* gun = child.FindBelow<FixedGun>();
    if (!gun) return false;
    engine::SceneObject* mount = &gun->Owner() == &child ? &child : gun->Owner().Parent();
    // The mount goes into the slot, and the position and angle are the mount's too, because a
    // rebuild replaces the mount together with its gun.
    fixedGuns.push_back(mount);
    fixedGunPositions.push_back(mount->GetTransform().Position());
    fixedGunRotations.push_back(mount->GetTransform().Angles().z);
    // The aim and the projectile parent are taken from the gun itself; RebuildGun writes them over
    // what the template carries.
    fixedGunAimFocus.push_back(gun->aimFocus);
    fixedGunAimWidth.push_back(gun->aimWidth);
    fixedGunParentsForProjectiles.push_back(gun->parentForProjectiles);
    return true;
}

void EnemyReplenisher::StartSequences() {
    bool anyEnemy = false;
    for (const Kind kind : kTestOrder) {
        // Besides saving a sequence, this protects ReplenishKind, which takes a remainder by the
        // slot count and so needs at least one slot.
        if (SlotCount(kind) == 0) continue;
        anyEnemy = true;
        // A missing template stops only its own kind. anyEnemy is already set by then, so the
        // player check below still takes place.
        if (!WithKind(kind, [](auto slots) { return static_cast<bool>(slots.enemyTemplate); })) {
            engine::Log::Write("QK", "EnemyReplenisher " + Owner().Path() + ": no template for the " +
                                         kKindNames[kind] + " kind, so destroyed ones never come back");
            continue;
        }
        StartSequence(ReplenishKind(kind));
    }
    // Only a warning: the sequences run regardless, and the rebuilt enemies get a null player.
    if (anyEnemy && !player)
        engine::Log::Write("QK", "EnemyReplenisher " + Owner().Path() +
                                     ": player is not set, so rebuilt enemies do not know the robot");
}

std::size_t EnemyReplenisher::SlotCount(Kind kind) const {
    return WithKind(kind, [](auto slots) { return slots.enemies.size(); });
}

bool EnemyReplenisher::SlotAlive(Kind kind, std::size_t slot) const {
    // A slot whose rebuild is under way counts as alive, so a scan passes over it and no second
    // enemy is made for it during the lead time.
    if (slot < pending_[kind].size() && pending_[kind][slot]) return true;
    if (kind == fixedGun) return slot < fixedGuns.size() && MountAlive(fixedGuns[slot]);
    // Enemies do not report their end to the host; a slot is empty once its reference tests false.
    return WithKind(kind, [slot](auto slots) {
        return slot < slots.enemies.size() && static_cast<bool>(slots.enemies[slot]);
    });
}

engine::Sequence EnemyReplenisher::ReplenishKind(Kind kind) {
    // Can be taken once for the whole sequence, because the lists keep their length after
    // RecordChildren. Each round starts at most one rebuild, so several enemies of one kind lost
    // together come back one by one, at least an interval apart.
    const std::size_t n = SlotCount(kind);
    for (;;) {
        // 1. The interval.
        co_await engine::WaitSeconds{Interval(kind)};
        // 2. A random start that is never the last slot.
        auto s = static_cast<std::size_t>(GetWorld().Rng().Range(0, static_cast<int>(n) - 1));
        // 3. Forward one slot a frame to the first empty one, at most once round.
        for (std::size_t attempts = 0; SlotAlive(kind, s) && attempts < n; ++attempts) {
            // With three slots, a start at 1 and only slot 0 empty, the scan goes 1, 2, 0 and
            // stops there after two frames. With all three alive it makes three steps and is back
            // at 1, which is why the slot is tested again after the loop.
            s = (s + 1) % n;
            co_await engine::NextFrame{};
        }
        // 4. Its rebuild goes on by itself.
        if (!SlotAlive(kind, s)) StartSequence(RebuildKind(kind, s));
    }
}

// Runs as a sequence of its own, so the kind's next interval starts counting without waiting for
// the effect or the build.
engine::Sequence EnemyReplenisher::RebuildKind(Kind kind, std::size_t enemyToReplace) {
    // 1. and 2. The appearance effect, a second ahead; meanwhile no other rebuild takes the slot.
    pending_[kind][enemyToReplace] = true;
    // The place recorded at the first frame, not the one where the enemy was destroyed.
    const engine::Vec3 position = WithKind(kind, [&](auto slots) { return slots.positions[enemyToReplace]; });
    if (enemyAppears)
        engine::CreateInstance(Owner().GetScene(), enemyAppears, nullptr, position, engine::Quat::Identity());
    co_await engine::WaitSeconds{kAppearanceLead};
    // No wait follows, so the slot is filled before another scan can look at it. If the build
    // fails, the slot stays empty and a later round can try it again.
    pending_[kind][enemyToReplace] = false;
    // 3. to 7. The new enemy in the slot.
    if (kind == fixedGun) {
        RebuildGun(enemyToReplace);
        co_return;
    }
    // The lambda is compiled for the guns' Slots as well, although guns have already returned
    // above. The test inside discards that case at compile time, because RebuildEnemy looks for an
    // enemy component and a SceneObject is none.
    WithKind(kind, [&](auto slots) {
        if constexpr (!std::is_same_v<typename decltype(slots)::Enemy, engine::SceneObject>)
            RebuildEnemy(slots, enemyToReplace);
    });
}

void EnemyReplenisher::RebuildGun(std::size_t enemyToReplace) {
    const std::size_t s = enemyToReplace;
    // The scan found the mount empty of everything, a gun included.
    if (engine::SceneObject* mount = fixedGuns[s].Get()) GetWorld().Destroy(mount);
    // Place and angle come from the records, since the old mount may no longer exist.
    engine::SceneObject* mount = Build(fixedGun, fixedGunPositions[s], &fixedGunRotations[s]);
    if (!mount) return;
    fixedGuns[s] = mount;
    FixedGun* gun = mount->FindBelow<FixedGun>();
    if (!gun) {
        engine::Log::Write("QK", "EnemyReplenisher " + Owner().Path() + ": fixedGunTemplate (" +
                                     fixedGunTemplate.name + ") carries no FixedGun");
        return;
    }
    gun->aimFocus = fixedGunAimFocus[s];
    gun->aimWidth = fixedGunAimWidth[s];
    // A gun is given the player's object, while the programmed kinds take the component reference.
    gun->_player = player ? &player->Owner() : nullptr;
    gun->parentForProjectiles = fixedGunParentsForProjectiles[s];
}

// The counterpart of Record: what was copied out of the first enemy is written into the new one
// under the same compile-time conditions. The slot is filled only after the instance proves to
// carry the right component.
template <class Slots> void EnemyReplenisher::RebuildEnemy(Slots& slots, std::size_t enemyToReplace) {
    using T = typename Slots::Enemy;
    const std::size_t s = enemyToReplace;
    engine::SceneObject* object =
        Build(slots.kind, slots.positions[s], slots.rotations ? &(*slots.rotations)[s] : nullptr);
    if (!object) return;
    T* enemy = object->Find<T>();
    if (!enemy) {
        engine::Log::Write("QK", "EnemyReplenisher " + Owner().Path() + ": the " + kKindNames[slots.kind] +
                                     " template (" + slots.enemyTemplate.name + ") carries no " +
                                     std::string(kKindNames[slots.kind]) + " component");
        // Without this, each further attempt would leave another unusable object under the host.
        GetWorld().Destroy(object);
        return;
    }
    slots.enemies[s] = enemy;
    // The program and zones come from the first enemy in this slot, so each replacement moves as
    // that one was set up to, whatever the template holds.
    if constexpr (Programmed<T>) {
        enemy->Program().moveProgram = (*slots.movePrograms)[s];
        enemy->Zones().exceptionZones = (*slots.exceptionZones)[s];
        enemy->_player = player;
    }
    if constexpr (Shooter<T>) enemy->parentForProjectiles = (*slots.parentsForProjectiles)[s];
    // True for Breeder and BreederIce, which receive the host's template for their own kind and
    // the player's body. The exact type test inside is needed because the two keep their template
    // in different fields.
    if constexpr (std::is_base_of_v<Breeder, T>) {
        if constexpr (std::is_same_v<T, BreederIce>)
            enemy->iceBreederTemplate = iceBreederTemplate;
        else
            enemy->breederTemplate = breederTemplate;
        enemy->playerBody = player ? player->Find<engine::Body2D>() : nullptr;
        // Build moves the transform only; the body is put at the same place so that the two agree.
        if (auto* body = object->Find<engine::Body2D>()) body->SetPosition(slots.positions[s].xy());
    }
}

// 4. to 6.: an instance of the kind's template under the host, at the recorded place and, for the kinds
// that keep one, the recorded angle.
engine::SceneObject* EnemyReplenisher::Build(Kind kind, engine::Vec3 position, const float* rotation) {
    // The return type is spelled out so that the host's template is referred to and not copied.
    // The reference stays valid after slots is gone, because enemyTemplate in it refers to a
    // member of the host.
    const engine::AssetRef<engine::Template>& made = WithKind(
        kind, [](auto slots) -> const engine::AssetRef<engine::Template>& { return slots.enemyTemplate; });
    // The host becomes the parent, so a rebuilt enemy sits where UnderHost expects one.
    engine::SceneObject* object = engine::CreateInstance(Owner().GetScene(), made, &Owner());
    if (!object) return nullptr;
    engine::Transform& t = object->GetTransform();
    t.SetPosition(position);
    if (rotation) {
        // Only z is recorded, so x and y stay as the template set them. Kinds without a rotations
        // list pass null and keep the template's angles whole.
        engine::Vec3 angles = t.Angles();
        angles.z = *rotation;
        t.SetAngles(angles);
    }
    return object;
}

} // namespace game
