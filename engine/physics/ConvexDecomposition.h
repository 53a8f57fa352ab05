#pragma once
// Splits a simple polygon, convex or not, in either winding, into convex pieces of at most 8 vertices
// (Box2D's limit): ear clipping into triangles, then merging neighbours while the union stays convex and
// small enough. Repeated points and points on a straight line are dropped first.

#include "engine/core/Vec2.h"

#include <string>
#include <vector>

namespace engine {

class ConvexDecomposition {
public:
    static constexpr int kMaxVertices = 8;

    // Pieces are counter-clockwise. False, with a reason, when the path has fewer than three corners or
    // crosses (or touches) itself, which gives no pieces, or when it is too thin to split everywhere, which
    // keeps the pieces found.
    static bool Split(const std::vector<Vec2>& path, std::vector<std::vector<Vec2>>& pieces,
                      std::string& problem);
};

} // namespace engine
