/*
 * Builds a scene holding only a level controller and calls it directly for each pickup and for the
 * outcome, so no player or collision takes part. The world ends with the call and only the
 * caller's store carries over, which lets successive runs build on each other's saves.
 */
#include "tests/fuzz/LevelRun.h"

#include "engine/core/World.h"
#include "game/common/PickupTypes.h"
#include "game/level/SceneController.h"

namespace fuzz {

void PlayLevel(engine::SettingsStore& store, const std::string& scene, int crystals, bool complete) {
    engine::World world;
    world.SetSettings(&store);
    world.CreateScene(scene);
    world.BeginBuild();
    engine::SceneObject* object = world.CreateObject("controller");
    auto* controller = object->AddComponent<game::SceneController>();
    world.EndBuild();
    world.OnCreateTree(*object);
    world.Tick(0.02f);
    for (int i = 0; i < crystals; ++i) controller->AttemptPickup(static_cast<int>(game::PickupTypes::jewel));
    if (complete) {
        controller->LevelComplete();
        controller->SaveResultsAndReturnToLevelSelection();
    } else {
        controller->LevelFailed();
    }
    world.Tick(0.02f);
}

} // namespace fuzz
