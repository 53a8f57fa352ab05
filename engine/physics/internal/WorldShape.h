#pragma once
// One Box2D shape of a collider as it stands in the world, for drawing outlines: a polygon's corners in
// order (closed), an edge's two ends (open), or a circle's centre and radius (no points).

#include "engine/core/Vec2.h"

#include <vector>

namespace engine {

class Collider;

struct WorldShape {
    const Collider* collider = nullptr;
    bool isTrigger = false;
    std::vector<Vec2> points;
    bool closed = false;
    Vec2 center;
    float radius = 0.0f;
};

} // namespace engine
