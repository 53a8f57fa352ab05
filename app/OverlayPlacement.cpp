/*
 * Gathers the screen boxes of the UI now shown and tries eight fixed places in order of
 * preference, returning the first that touches none of them. The boxes are collected afresh at
 * each call, so the answer follows the menus as they open and close.
 */
#include "app/OverlayPlacement.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {

bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
    // Strict comparisons: boxes that merely share an edge do not overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Screen boxes (origin top-left) of the UI on screen, without the backdrops that fill most of it.
std::vector<SDL_FRect> UiBoxes(const engine::World& world, SDL_Point screen) {
    std::vector<SDL_FRect> boxes;
    const float area = static_cast<float>(screen.x) * static_cast<float>(screen.y);
    for (const engine::Canvas* canvas : engine::Canvas::Shown(world)) {
        for (const engine::Graphic* g : canvas->ShownGraphics()) {
            const auto c = g->Rect().WorldCorners();
            // Two opposite corners span the box; taking the smaller and larger of each keeps its
            // size positive when the graphic is mirrored.
            const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
            const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
            const SDL_FRect box{x0, static_cast<float>(screen.y) - y1, x1 - x0, y1 - y0};
            // On 1280 x 720 a box of 460800 square pixels or more counts as backdrop; if it were
            // kept, it could block every place.
            if (box.w * box.h < area * 0.5f) boxes.push_back(box);
        }
    }
    return boxes;
}

} // namespace

SDL_FRect OverlayPlacement::Find(const engine::World& world, SDL_Point screen, float w, float h) {
    constexpr float kMargin = 6.0f;
    const float sw = static_cast<float>(screen.x), sh = static_cast<float>(screen.y);
    const float midX = (sw - w) * 0.5f, midY = (sh - h) * 0.5f;
    const float right = sw - w - kMargin, bottom = sh - h - kMargin;
    // The order is the preference: bottom middle, top middle, then the lower corners, the sides
    // and the upper corners.
    const SDL_FPoint places[] = {{midX, bottom},  {midX, kMargin}, {kMargin, bottom},  {right, bottom},
                                 {kMargin, midY}, {right, midY},   {kMargin, kMargin}, {right, kMargin}};
    const std::vector<SDL_FRect> taken = UiBoxes(world, screen);
    for (const SDL_FPoint p : places) {
        const SDL_FRect box{p.x, p.y, w, h};
        if (std::none_of(taken.begin(), taken.end(), [&](const SDL_FRect& t) { return Overlap(box, t); }))
            return box;
    }
    return {midX, bottom, w, h};
}

} // namespace app
