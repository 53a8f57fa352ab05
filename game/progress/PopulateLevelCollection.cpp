/*
 * Sets up the level-selection screen before its first frame: it turns the screen to landscape,
 * makes the collection buttons as children of its own object, and has PopulateLevels build the
 * level row. The click handlers reach the row through levelsWithinSelection.
 */
#include "game/progress/PopulateLevelCollection.h"

#include "engine/core/AppServices.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/progress/PopulateLevels.h"

namespace game {

ZARBO_COMPONENT(PopulateLevelCollection);

void PopulateLevelCollection::Fields(engine::FieldVisitor& v) {
    v.Field("levelCollectionTemplate", levelCollectionTemplate);
    v.Field("levelsWithinSelection", levelsWithinSelection);
}

void PopulateLevelCollection::BeforeFirstFrame() {
    engine::World& world = GetWorld();
    // 1. The game is played with the phone on its side.
    world.Services().SetScreenOrientation(engine::ScreenOrientation::LandscapeLeft);
    if (!levelsWithinSelection) {
        engine::Log::Write("QK",
                           Owner().Path() + ": PopulateLevelCollection.levelsWithinSelection is not set");
        return;
    }
    // 2. The collection buttons, each in a random opaque colour.
    engine::Random& rng = world.Rng();
    for (int i = 0; i < numOfLevelCollections; ++i) {
        engine::SceneObject* button =
            engine::CreateInstance(Owner().GetScene(), levelCollectionTemplate, &Owner());
        // The same template serves all the buttons, so the loop stops at the first failure; the
        // level row below is still built.
        if (!button) break;
        if (auto* image = button->Find<engine::Image>())
            image->SetColor({rng.Value(), rng.Value(), rng.Value(), 1.0f});
        // The handler holds its own copy of the reference and tests it at the click, because the
        // row may be gone by then.
        engine::Ref<PopulateLevels> levels = levelsWithinSelection;
        if (auto* click = button->Find<engine::Button>())
            click->AddListener([levels, i] {
                if (levels) levels->Populate(i);
            });
    }
    // 3, 4. The row, scrolled to where the last launch left it.
    engine::SettingsStore& settings = world.Settings();
    // Populate scrolls the row to the position in the player's progress, so the position of the
    // last launch must be applied after it or it would be overwritten.
    levelsWithinSelection->Populate(settings.GetInt("currentLevelCollection", 0));
    if (levelsWithinSelection->scrollRect)
        levelsWithinSelection->scrollRect->SetHorizontalNormalizedPosition(
            settings.GetFloat("previousLevelScrollRectPosition", 0.0f));
}

} // namespace game
