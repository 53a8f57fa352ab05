#pragma once
// Where a UI rectangle lies on screen: its pivot in pixels, the pixels per local unit along x and y
// (the canvas scale times the local scales on the way down), and its rectangle in local units around
// the pivot.

#include "engine/core/Vec2.h"

namespace engine {

struct RectFrame {
    Vec2 pivot;
    Vec2 unitScale{1.0f, 1.0f};
    Vec2 rectMin;
    Vec2 rectMax;

    Vec2 Size() const { return rectMax - rectMin; }
    Vec2 ToScreen(Vec2 local) const {
        return {pivot.x + unitScale.x * local.x, pivot.y + unitScale.y * local.y};
    }
    Vec2 ToLocal(Vec2 pixel) const {
        auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        return {div(pixel.x - pivot.x, unitScale.x), div(pixel.y - pivot.y, unitScale.y)};
    }
    // The rectangle in pixels, low and high corners whatever the sign of the scale.
    Vec2 ScreenMin() const {
        const Vec2 a = ToScreen(rectMin);
        const Vec2 b = ToScreen(rectMax);
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
    }
    Vec2 ScreenMax() const {
        const Vec2 a = ToScreen(rectMin);
        const Vec2 b = ToScreen(rectMax);
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
    }
    bool Contains(Vec2 pixel) const {
        const Vec2 lo = ScreenMin();
        const Vec2 hi = ScreenMax();
        return pixel.x >= lo.x && pixel.x <= hi.x && pixel.y >= lo.y && pixel.y <= hi.y;
    }
};

} // namespace engine
