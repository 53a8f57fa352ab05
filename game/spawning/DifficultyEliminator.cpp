#include "game/spawning/DifficultyEliminator.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/SettingsStore.h"
#include "game/spawning/EnemyReplenisher.h"

#include <string>

namespace game {

ZARBO_COMPONENT(DifficultyEliminator);

void DifficultyEliminator::Fields(engine::FieldVisitor& v) {
    v.Field("notInYoungChild", notInYoungChild);
    v.Field("notInEasy", notInEasy);
    v.Field("notInMedium", notInMedium);
    v.Field("notInHard", notInHard);
}

// The scene is whole and its references resolved by now, and no object has had its first frame.
void DifficultyEliminator::OnCreate() {
    // 1. and 2. The level, as the run plays it.
    const int d = GetWorld().Settings().GetInt("difficulty", EnemyReplenisher::defaultDifficultyLevel);
    engine::Log::Write("QK", "Difficulty level is " + std::to_string(d));
    // 3. and 4. Only that level's list; any other value removes nothing.
    const ObjectList* removed = ListFor(d);
    if (!removed) return;
    for (const auto& ref : *removed) {
        engine::SceneObject* object = ref.Get();
        if (!object) continue;
        object->SetActive(false);
        // At the top level no replenisher records it and no culler switches it on again before it goes.
        object->SetParent(nullptr);
        GetWorld().Destroy(object);
    }
}

const DifficultyEliminator::ObjectList* DifficultyEliminator::ListFor(int difficulty) const {
    switch (difficulty) {
    case 0:
        return &notInYoungChild;
    case 1:
        return &notInEasy;
    case 2:
        return &notInMedium;
    case 3:
        return &notInHard;
    default:
        return nullptr;
    }
}

} // namespace game
