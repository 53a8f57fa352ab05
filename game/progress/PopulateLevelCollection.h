#pragma once
// The level-selection screen's row of level-collection buttons, each in a colour of its own and each
// rebuilding the level row; before the first frame it also restores the row's scroll position from the
// last launch.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"

namespace game {

class PopulateLevels;

class PopulateLevelCollection final : public engine::Component {
public:
    static constexpr int numOfLevelCollections = 6;

    void BeforeFirstFrame() override;
    void Fields(engine::FieldVisitor& v) override;

    engine::AssetRef<engine::Template> levelCollectionTemplate;
    engine::Ref<PopulateLevels> levelsWithinSelection;
};

} // namespace game
