#pragma once
// The panel that shows one level's statistics record: number, name, category, status line, crystals as
// coloured and grey icons, a counter per enemy type killed and per pickup type collected, the medals,
// and for a locked level a padlock with its price. Level icons render it at once; the completion screen
// renders it with the crystals lighting up one by one and the counters counting up. It also carries the
// selection screen's two pop-ups on an icon, the unlock offer and the not-enough-crystals notice, each
// hiding itself after 5 s.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "game/common/EnemyTypes.h"
#include "game/common/MedalTypes.h"
#include "game/common/PickupTypes.h"
#include "game/progress/LevelStatsToPersist.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {
class Button;
class SoundSource;
class Text;
} // namespace engine

namespace game {

class LevelStats final : public engine::Component {
public:
    using EnemyTypes = game::EnemyTypes;
    using MedalTypes = game::MedalTypes;

    // Crystals shown on one panel, coloured and grey together: an edited record cannot flood the screen.
    static constexpr int maxJewelIcons = 100;
    static constexpr float jewelInterval = 0.25f;
    static constexpr float countInterval = 0.1f;
    static constexpr float popUpSeconds = 5.0f;
    // The counters of pickups stop before the crystals, which show as icons.
    static constexpr std::size_t pickupCounterCount = 5;

    static constexpr std::array<std::string_view, 5> levelCategories = {
        "Transit to mission", "Tunnel complex", "Arthrorexian machinery ", "Volcanic valley", "Giant cavern"};

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& ops) override;

    void PrepareToRenderStatic();
    void PrepareToRenderDynamic();
    void ShowUnlockMenu();
    void ShowNotEnoughCrystalsToUnlock();
    void HideUnlockMenu();

    // The category's name; empty for a number that names none.
    static std::string CategoryName(int category);
    // The status line of a record.
    static std::string StatusLine(const LevelStatsToPersist& record);

    LevelStatsToPersist levelPersistedStats;
    engine::Ref<engine::SceneObject> notEnoughCrystalsUI;
    engine::Ref<engine::SceneObject> unlockLevelUI;
    engine::Ref<engine::Button> yesUnlockLevelButton;
    engine::Ref<engine::Button> noDontUnlockLevelButton;
    engine::Ref<engine::SoundSource> jewelAppears;
    engine::AssetRef<engine::Template> colourJewelTemplate;
    engine::AssetRef<engine::Template> greyJewelTemplate;
    engine::Ref<engine::SceneObject> jewelLayoutGroup;
    std::array<engine::Ref<engine::SceneObject>, enemyTypeCount> enemyStats;
    std::array<engine::Ref<engine::SceneObject>, pickupCounterCount> pickupStats;
    std::array<engine::Ref<engine::SceneObject>, medalTypeCount> medalUI;
    engine::Ref<engine::SceneObject> padlock;
    engine::Ref<engine::Text> levelNumberUI;
    engine::Ref<engine::Text> levelNameUI;
    engine::Ref<engine::Text> levelCategoryUI;
    engine::Ref<engine::Text> levelStatusUI;
    engine::SequenceHandle timedHideUnlockSequence;
    engine::SequenceHandle timedHideNotEnoughCrystals;

private:
    void PrepareToRenderCommon();
    bool Locked() const;
    void ShowJewels(int coloured);
    void RemoveJewels();
    // Shows each counter's count, or removes the counter when there is none.
    template <std::size_t N>
    void ShowCounts(std::array<engine::Ref<engine::SceneObject>, N>& counters, const int* counts);
    engine::Sequence JewelsAppear();
    template <std::size_t N>
    engine::Sequence IncrementingDisplayCounts(std::array<engine::Ref<engine::SceneObject>, N>& counters,
                                               std::array<int, N> counts, bool logMax);
    engine::Sequence IncrementingDisplayEnemyCounts();
    engine::Sequence IncrementingDisplayPickupCounts();
    engine::Sequence TimedHideOfUnlockMenu();
    engine::Sequence TimedHideOfNotEnoughCrystals();
    engine::Sequence TimedHide(engine::Ref<engine::SceneObject> popUp);
};

} // namespace game
