#pragma once
// Turns vector shapes into flat-coloured triangles: filled polygons (any simple outline, either
// winding), discs and strokes (polylines of a width, with round joints).

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

#include <vector>

namespace engine {

struct FlatTriangle {
    Vec2 a, b, c;
    Color color;
};

class Tessellator {
public:
    // False, with nothing added, when the outline has no area or crosses itself.
    static bool Polygon(const std::vector<Vec2>& outline, Color color, std::vector<FlatTriangle>& out);
    static void Disc(Vec2 centre, float radius, Color color, std::vector<FlatTriangle>& out);
    static void Stroke(const std::vector<Vec2>& points, float width, bool closed, Color color,
                       std::vector<FlatTriangle>& out);

    // Segments of a full circle of this radius: enough to look round at the sizes sprites are drawn.
    static int CircleSegments(float radius);
};

} // namespace engine
