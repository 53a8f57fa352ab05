#pragma once
// Where the program's own boxes (the F3 times, the notice about unsaved progress) go: the first of a few
// places along the screen's edges where they hide no part of the HUD or the menus.

#include "engine/core/World.h"

#include <SDL.h>

namespace app {

class OverlayPlacement {
public:
    // A box of w x h pixels on a screen of `screen` pixels, origin top-left; the bottom middle when every
    // place is taken.
    static SDL_FRect Find(const engine::World& world, SDL_Point screen, float w, float h);
};

} // namespace app
