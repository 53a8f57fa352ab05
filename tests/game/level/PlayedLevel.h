#pragma once
// One run of a level through the level controller's own paths, in a scene built in code: the level
// starts from what the store holds, crystals are picked up, and the run is completed and saved from the
// completion screen, or failed (which saves an attempt). For the crash trials and the record fuzz targets.

#include "engine/core/World.h"
#include "engine/data/SettingsStore.h"
#include "game/common/PickupTypes.h"
#include "game/level/SceneController.h"

#include <string>

namespace game::test {

inline void PlayLevel(engine::SettingsStore& store, const std::string& scene, int crystals, bool complete) {
    engine::World world;
    world.SetSettings(&store);
    world.CreateScene(scene);
    world.BeginBuild();
    engine::SceneObject* object = world.CreateObject("controller");
    auto* controller = object->AddComponent<SceneController>();
    world.EndBuild();
    world.OnCreateTree(*object);
    world.Tick(0.02f);
    for (int i = 0; i < crystals; ++i) controller->AttemptPickup(static_cast<int>(PickupTypes::jewel));
    if (complete) {
        controller->LevelComplete();
        controller->SaveResultsAndReturnToLevelSelection();
    } else {
        controller->LevelFailed();
    }
    world.Tick(0.02f);
}

} // namespace game::test
