#pragma once
// What the program's window asks of the game. Losing the window's focus pauses a running level through
// its own pause menu, as its Escape key does; a new screen size re-runs the screen-dependent set-up of
// the levels and screens that lay themselves out (zoom limits, backgrounds, on-screen buttons).

#include "engine/core/World.h"

namespace app {

class GameHooks {
public:
    // Every active level whose input is not already stopped by its pause menu or an end screen.
    static void PauseRunningLevels(engine::World& world);
    // Every active InputControl.
    static void ReflectNewScreen(engine::World& world);
};

} // namespace app
