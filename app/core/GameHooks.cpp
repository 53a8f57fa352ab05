#include "app/core/GameHooks.h"

#include "game/input/InputControl.h"
#include "game/level/SceneController.h"

namespace app {

void GameHooks::PauseRunningLevels(engine::World& world) {
    for (game::InputControl* input : world.FindAll<game::InputControl>()) {
        if (input->inputDisabled) continue;
        // A level's controller sits beside its InputControl; the start screen's has none.
        if (auto* level = input->Find<game::SceneController>()) level->PauseGame();
    }
}

void GameHooks::ReflectNewScreen(engine::World& world) {
    for (game::InputControl* input : world.FindAll<game::InputControl>()) input->ReflectNewScreenSituation();
}

} // namespace app
