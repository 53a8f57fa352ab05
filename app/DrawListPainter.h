#pragma once
// Paints a frame's draw list into the window: the triangles of each run in one SDL_RenderGeometry
// call (a drawing's with its picture from the texture cache, at the scale the run shows it; pictures
// the frame is the first to show are made together, in parallel, before painting), and the text lines
// between them through the text painter, in the list's order. The list's pixels have their
// origin at the bottom-left; the window's at the top-left.

#include "app/SpriteTextureCache.h"
#include "app/TextPainter.h"

#include "engine/render/DrawList.h"

#include <SDL.h>

#include <vector>

namespace app {

class DrawListPainter {
public:
    // Without a texture cache, drawings are left out.
    DrawListPainter(SDL_Renderer* renderer, TextPainter& text, SpriteTextureCache* art = nullptr)
        : renderer_(renderer), text_(text), art_(art) {}

    // Clears to the list's background, then paints it.
    void Paint(const engine::DrawList& list);

    // The list's vertices as SDL takes them, y flipped for a screen `height` pixels tall.
    static void Convert(const engine::DrawList& list, int height, std::vector<SDL_Vertex>& out);
    static SDL_Color ToSdl(engine::Color c);
    // Screen pixels per sprite unit at which a run of a drawing's triangles shows it (the largest).
    static float PixelsPerUnit(const engine::DrawList& list, const engine::DrawCommand& run);

private:
    SDL_Renderer* renderer_;
    TextPainter& text_;
    SpriteTextureCache* art_;
    std::vector<SDL_Vertex> vertices_; // kept between frames to save the allocation
    std::vector<float> scales_;        // each command's pixels per unit, for its drawing
    std::vector<SpriteTextureCache::Request> requests_;
};

} // namespace app
