#pragma once
// Records the pickups placed as its direct children and, for every kind but crystals, rebuilds one taken
// pickup at its recorded place after each interval, from that kind's template, announced by a sound.
// Intervals grow with the difficulty level.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "engine/data/Template.h"

#include <array>
#include <vector>

namespace engine {
class SoundSource;
}

namespace game {

class Pickup;

class PickupReplenisher : public engine::Component {
public:
    // The replenisher's own order of its lists, unlike the pickup-type numbering.
    static constexpr int listCount = 6;
    static constexpr int difficultyCount = 4;
    using IntervalTable = std::array<std::array<float, difficultyCount>, listCount>;
    using PickupList = std::vector<engine::Ref<Pickup>>;
    using PositionList = std::vector<engine::Vec3>;

    void BeforeFirstFrame() override;
    void Fields(engine::FieldVisitor& v) override;

    PickupList jewels, ammos, magnets, speedups, superjumps, healthkits;
    PositionList jewelPositions, ammoPositions, magnetPositions, speedupPositions, superjumpPositions,
        healthkitPositions;
    std::array<PickupList*, listCount> pickupIndex{};
    std::array<PositionList*, listCount> pickupPositionIndex{};
    // By list index; entry 0 (crystals) is never used.
    std::array<engine::AssetRef<engine::Template>, listCount> pickupTemplate;
    engine::Ref<engine::SoundSource> pickupAppears;
    engine::Ref<engine::SoundSource> ammoPickupCollected;
    engine::Ref<engine::SoundSource> magnetismPickupCollected;
    engine::Ref<engine::SoundSource> speedupPickupCollected;
    engine::Ref<engine::SoundSource> superjumpPickupCollected;
    engine::Ref<engine::SoundSource> healthPickupCollected;
    // The object that carries the level's SceneController.
    engine::Ref<engine::SceneObject> scene;
    int currentDifficultyLevel = 1;

protected:
    // Seconds by list index (row) and difficulty level (column).
    IntervalTable replenishTimes = {{
        {0, 0, 0, 0},
        {20, 35, 45, 55},
        {20, 35, 45, 55},
        {20, 40, 40, 40},
        {20, 40, 40, 40},
        {500, 750, 1000, 1000},
    }};

private:
    void BuildIndex();
    void ReadDifficulty();
    void RecordChildren();
    void Record(Pickup& pickup);
    engine::Sequence ReplenishPickupType(int listIndex);
    void Rebuild(int listIndex, size_t slot);
    Pickup* MakePickup(int listIndex);
    engine::Ref<engine::SoundSource> CollectionSound(int listIndex) const;
};

} // namespace game
