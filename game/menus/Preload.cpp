/*
 * Checks that the scene can be loaded before requesting it, so a missing one leaves a log line and
 * the current scene running.
 */
#include "game/menus/Preload.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

ZARBO_COMPONENT(Preload);

void Preload::BeforeFirstFrame() {
    if (!GetWorld().CanLoadScene(startScreen)) {
        engine::Log::Write("QK",
                           Owner().Path() + ": no scene file for StartScreen; staying on the preload scene");
        return;
    }
    GetWorld().RequestLoadScene(startScreen);
}

} // namespace game
