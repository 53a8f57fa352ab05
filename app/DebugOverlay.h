#pragma once
// The F3 overlay: the frame, tick and drawing times, and an outline of every collider's world box as the
// top camera sees it (green for solid colliders, yellow for triggers).

#include "app/TextPainter.h"
#include "app/core/FrameTimes.h"

#include "engine/core/World.h"

#include <SDL.h>

namespace app {

class DebugOverlay {
public:
    DebugOverlay(SDL_Renderer* renderer, TextPainter& text) : renderer_(renderer), text_(text) {}

    void Draw(engine::World& world, const FrameTimes& times);

private:
    // Returns how many colliders it outlined.
    int DrawColliders(engine::World& world, int screenHeight);

    SDL_Renderer* renderer_;
    TextPainter& text_;
};

} // namespace app
