#pragma once
// Facing by world scale, as the scorpion family, the flying robots and the tracker face: a world scale x
// above 0 faces left, below 0 right. The world scale is the product of the local scales up the parent
// chain, so turning a parent by 180 degrees never counts as a flip, and a mirrored parent does.

#include "engine/core/Vec3.h"

namespace engine {
class Transform;
}

namespace game {

class FacingByScale {
public:
    static bool FacesLeft(const engine::Transform& transform);
    static bool FacesRight(const engine::Transform& transform);
    // Sets the local scale so that the world scale becomes `wanted` in x and y: first (1, 1, 1), then
    // (wanted x / world x, wanted y / world y, 1). An axis that a parent scales to 0 keeps its 1.
    static void Face(engine::Transform& transform, engine::Vec3 wanted);
    // The local scale that Face sets.
    static engine::Vec3 LocalScaleFor(const engine::Transform& transform, engine::Vec3 wanted);
};

} // namespace game
