#pragma once
// Paints a frame's draw list into the window: the triangles of each run in one SDL_RenderGeometry
// call, and the text lines between them through the text painter, in the list's order. The list's
// pixels have their origin at the bottom-left; the window's at the top-left.

#include "app/TextPainter.h"

#include "engine/render/DrawList.h"

#include <SDL.h>

#include <vector>

namespace app {

class DrawListPainter {
public:
    DrawListPainter(SDL_Renderer* renderer, TextPainter& text) : renderer_(renderer), text_(text) {}

    // Clears to the list's background, then paints it.
    void Paint(const engine::DrawList& list);

    // The list's vertices as SDL takes them, y flipped for a screen `height` pixels tall.
    static void Convert(const engine::DrawList& list, int height, std::vector<SDL_Vertex>& out);
    static SDL_Color ToSdl(engine::Color c);

private:
    SDL_Renderer* renderer_;
    TextPainter& text_;
    std::vector<SDL_Vertex> vertices_; // kept between frames to save the allocation
};

} // namespace app
