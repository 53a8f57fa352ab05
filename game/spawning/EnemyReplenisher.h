#pragma once
// The enemy host: the enemies of a level are its direct children and learn the run's difficulty from it
// before their first frame. Before its own first frame it records every active enemy among them with what
// rebuilding it takes (place, angle, program and zones, a gun's aim, a shooter's projectile parent); then
// one sequence per kind wakes at the kind's interval, looks for one destroyed enemy of that kind and
// rebuilds it from the kind's template at its recorded place, one second after an appearance effect has
// marked the spot.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/data/Template.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace game {

class Breeder;
class BreederIce;
class EnemyCockroach;
class EnemyRobot;
class EnemyScorpion;
class EnemySlug;
class PlayerControl;
class RobotBat;
class RobotDragonfly;
class RobotTracker;
class RobotWasp;

class EnemyReplenisher final : public engine::Component {
public:
    // The replenisher's own order of the kinds, unlike the enemy-type numbering.
    enum Kind : int {
        breeder,
        fixedGun,
        enemyRobot,
        scorpion,
        dragonfly,
        iceBreeder,
        bat,
        cockroach,
        slug,
        tracker,
        wasp,
        kindCount
    };
    static constexpr int difficultyCount = 4;
    using RegenTimes = std::array<float, difficultyCount>;
    // Seconds for youngChild, easy, medium and hard, in kind order; scene data may override them.
    static constexpr std::array<RegenTimes, kindCount> defaultRegenTimes{{{160, 140, 120, 60},
                                                                          {92, 72, 62, 42},
                                                                          {88, 78, 64, 45},
                                                                          {71, 61, 51, 41},
                                                                          {67, 59, 55, 46},
                                                                          {150, 147, 54, 29},
                                                                          {66, 60, 53, 46},
                                                                          {51, 46, 42, 38},
                                                                          {45, 39, 36, 31},
                                                                          {86, 62, 53, 42},
                                                                          {65, 58, 49, 36}}};

    // Read once on creation, so a difficulty chosen on the start screen waits for the next level start.
    void OnCreate() override;
    void BeforeFirstFrame() override;
    void Fields(engine::FieldVisitor& v) override;

    // The level of a run whose store holds no difficulty.
    static constexpr int defaultDifficultyLevel = 1;
    // The seconds a kind waits before its next look at the difficulty level (the medium column for a
    // level outside 0 to 3, and for an interval that is not above 0).
    float Interval(Kind kind) const;
    // Whether slot `slot` of the kind holds a living enemy, or one whose rebuild is under way.
    bool SlotAlive(Kind kind, std::size_t slot) const;
    std::size_t SlotCount(Kind kind) const;

    // Scene data.
    engine::AssetRef<engine::Template> enemyAppears;
    engine::Ref<PlayerControl> player;
    int currentDifficultyLevel = defaultDifficultyLevel;

    // Per kind: the enemies, the records to rebuild them (entry i for enemy i), the template and the
    // intervals for youngChild, easy, medium and hard.
    std::vector<engine::Ref<Breeder>> breeders;
    std::vector<engine::Vec3> breederPositions;
    engine::AssetRef<engine::Template> breederTemplate;
    RegenTimes breederRegenTimes = defaultRegenTimes[breeder];

    // The guns' mounts.
    std::vector<engine::Ref<engine::SceneObject>> fixedGuns;
    std::vector<engine::Vec3> fixedGunPositions;
    std::vector<float> fixedGunRotations;
    std::vector<engine::Vec2> fixedGunAimFocus;
    std::vector<float> fixedGunAimWidth;
    std::vector<engine::Ref<engine::SceneObject>> fixedGunParentsForProjectiles;
    engine::AssetRef<engine::Template> fixedGunTemplate;
    RegenTimes fixedGunRegenTimes = defaultRegenTimes[fixedGun];

    std::vector<engine::Ref<EnemyRobot>> enemyRobots;
    std::vector<engine::Vec3> enemyRobotPositions;
    std::vector<float> enemyRobotRotations;
    std::vector<std::string> enemyRobotMovePrograms;
    std::vector<std::string> enemyRobotExceptionZones;
    engine::AssetRef<engine::Template> enemyRobotTemplate;
    RegenTimes enemyRobotRegenTimes = defaultRegenTimes[enemyRobot];

    std::vector<engine::Ref<EnemyScorpion>> enemyScorpions;
    std::vector<engine::Vec3> enemyScorpionPositions;
    std::vector<float> enemyScorpionRotations;
    std::vector<std::string> enemyScorpionMovePrograms;
    std::vector<std::string> enemyScorpionExceptionZones;
    std::vector<engine::Ref<engine::SceneObject>> enemyScorpionParentsForProjectiles;
    engine::AssetRef<engine::Template> enemyScorpionTemplate;
    RegenTimes scorpionRegenTimes = defaultRegenTimes[scorpion];

    std::vector<engine::Ref<RobotDragonfly>> robotDragonflies;
    std::vector<engine::Vec3> robotDragonflyPositions;
    std::vector<std::string> robotDragonflyMovePrograms;
    std::vector<std::string> robotDragonflyExceptionZones;
    std::vector<engine::Ref<engine::SceneObject>> robotDragonflyParentsForProjectiles;
    engine::AssetRef<engine::Template> robotDragonflyTemplate;
    RegenTimes dragonflyRegenTimes = defaultRegenTimes[dragonfly];

    std::vector<engine::Ref<BreederIce>> iceBreeders;
    std::vector<engine::Vec3> iceBreederPositions;
    engine::AssetRef<engine::Template> iceBreederTemplate;
    RegenTimes iceBreederRegenTimes = defaultRegenTimes[iceBreeder];

    std::vector<engine::Ref<RobotBat>> robotBats;
    std::vector<engine::Vec3> robotBatPositions;
    std::vector<std::string> robotBatMovePrograms;
    std::vector<std::string> robotBatExceptionZones;
    std::vector<engine::Ref<engine::SceneObject>> robotBatParentsForProjectiles;
    engine::AssetRef<engine::Template> robotBatTemplate;
    RegenTimes batRegenTimes = defaultRegenTimes[bat];

    std::vector<engine::Ref<EnemyCockroach>> enemyCockroaches;
    std::vector<engine::Vec3> enemyCockroachPositions;
    std::vector<float> enemyCockroachRotations;
    std::vector<std::string> enemyCockroachMovePrograms;
    std::vector<std::string> enemyCockroachExceptionZones;
    std::vector<engine::Ref<engine::SceneObject>> enemyCockroachParentsForProjectiles;
    engine::AssetRef<engine::Template> enemyCockroachTemplate;
    RegenTimes cockroachRegenTimes = defaultRegenTimes[cockroach];

    std::vector<engine::Ref<EnemySlug>> enemySlugs;
    std::vector<engine::Vec3> enemySlugPositions;
    std::vector<float> enemySlugRotations;
    std::vector<std::string> enemySlugMovePrograms;
    std::vector<std::string> enemySlugExceptionZones;
    std::vector<engine::Ref<engine::SceneObject>> enemySlugParentsForProjectiles;
    engine::AssetRef<engine::Template> enemySlugTemplate;
    RegenTimes slugRegenTimes = defaultRegenTimes[slug];

    std::vector<engine::Ref<RobotTracker>> robotTrackers;
    std::vector<engine::Vec3> robotTrackerPositions;
    std::vector<std::string> robotTrackerMovePrograms;
    std::vector<std::string> robotTrackerExceptionZones;
    engine::AssetRef<engine::Template> robotTrackerTemplate;
    RegenTimes trackerRegenTimes = defaultRegenTimes[tracker];

    std::vector<engine::Ref<RobotWasp>> robotWasps;
    std::vector<engine::Vec3> robotWaspPositions;
    std::vector<std::string> robotWaspMovePrograms;
    std::vector<std::string> robotWaspExceptionZones;
    std::vector<engine::Ref<engine::SceneObject>> robotWaspParentsForProjectiles;
    engine::AssetRef<engine::Template> robotWaspTemplate;
    RegenTimes waspRegenTimes = defaultRegenTimes[wasp];

    // Built before the first frame from the regen-time arrays, in kind order.
    std::array<RegenTimes, kindCount> replenishTimes{};

private:
    template <class F> decltype(auto) WithKind(Kind kind, F&& f);
    template <class F> decltype(auto) WithKind(Kind kind, F&& f) const;

    void BuildReplenishTimes();
    void RecordChildren();
    template <class Slots> bool Record(Slots& slots, engine::SceneObject& child);
    bool RecordGun(engine::SceneObject& child);
    void StartSequences();

    engine::Sequence ReplenishKind(Kind kind);
    engine::Sequence RebuildKind(Kind kind, std::size_t enemyToReplace);
    void RebuildGun(std::size_t enemyToReplace);
    template <class Slots> void RebuildEnemy(Slots& slots, std::size_t enemyToReplace);
    engine::SceneObject* Build(Kind kind, engine::Vec3 position, const float* rotation);

    std::array<std::vector<bool>, kindCount> pending_;
};

} // namespace game
