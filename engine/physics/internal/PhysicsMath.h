#pragma once
// Conversions between the engine's vectors and degrees and Box2D's vectors and radians, and the angle
// rule that keeps a body's rotation continuous when its transform is turned.

#include "engine/core/MathUtil.h"
#include "engine/core/Vec2.h"

#include <box2d/b2_math.h>

namespace engine {

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// The unnormalised angle nearest to `current` that points like `target` (both in degrees).
inline float ContinuousAngle(float current, float target) {
    return current + MathUtil::DeltaAngle(current, target);
}

} // namespace engine
