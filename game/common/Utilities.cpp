/*
 * Rotates vectors and measures their angles, in degrees.
 */
#include "game/common/Utilities.h"

#include "engine/core/MathUtil.h"

#include <cmath>

namespace game {

engine::Vec2 Utilities::RotVector(engine::Vec2 inVect, float angle) {
    const float a = angle * engine::kRadiansPerDegree;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {c * inVect.x - s * inVect.y, c * inVect.y + s * inVect.x};
}

float Utilities::VectorToAngle(engine::Vec2 v) {
    // With x first, atan2 grows clockwise from up: left gives 0 + 90 = 90, right 360 - 90 = 270.
    const float base = v.x < 0.0f ? 0.0f : 360.0f;
    return base - std::atan2(v.x, v.y) * engine::kDegreesPerRadian;
}

} // namespace game
