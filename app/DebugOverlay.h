#pragma once
// The F3 overlay: the outline of every collider shape as the top camera sees it (green for solid
// colliders, yellow for triggers), the ray and circle casts of the last physics step (cyan to where they
// stopped, a red mark at each hit), and the frame, tick and drawing times. Outlines are where physics
// has the shapes, so a moving sprite drawn between steps trails its outline by up to a step. The times sit
// along an edge of the screen where they hide no part of the HUD or the menus.

#include "app/TextPainter.h"
#include "app/core/FrameTimes.h"

#include "engine/core/World.h"
#include "engine/render/CameraProjection.h"

#include <SDL.h>

#include <vector>

namespace app {

class DebugOverlay {
public:
    DebugOverlay(SDL_Renderer* renderer, TextPainter& text) : renderer_(renderer), text_(text) {}

    // Physics keeps its casts only while the overlay is shown.
    static void Show(engine::World& world, bool shown);
    void Draw(engine::World& world, const FrameTimes& times);

private:
    // Each returns how many things it drew.
    int DrawShapes(engine::World& world, const engine::CameraProjection& view);
    int DrawCasts(engine::World& world, const engine::CameraProjection& view);
    // A line through world points in the plane z; open or closed. Left out when a point is off the
    // camera's clip planes.
    void DrawLine(const engine::CameraProjection& view, const std::vector<engine::Vec2>& points, float z,
                  bool closed);
    void DrawCircle(const engine::CameraProjection& view, engine::Vec2 center, float radius, float z);

    SDL_Renderer* renderer_;
    TextPainter& text_;
    std::vector<SDL_FPoint> line_;
    std::vector<engine::Vec2> ring_;
};

} // namespace app
