#pragma once
// Ray and circle casts and overlap tests over a Box2D world, on the terms Physics2D documents: triggers
// are skipped, the layer mask filters on the collider's object layer, and casts of zero length are
// overlap tests.

#include "engine/physics/CastHit.h"

#include <cstdint>

class b2World;

namespace engine {

class Collider;

class ShapeCaster {
public:
    // Circles touching within this distance of a surface are neither apart nor overlapping; it is the
    // tolerance under which Box2D's shape cast gives no answer.
    static constexpr float kTouch = 0.0025f;

    explicit ShapeCaster(b2World& world) : world_(world) {}

    CastHit Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const;
    CastHit CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask) const;
    Collider* OverlapCircle(Vec2 center, float radius, uint32_t layerMask) const;
    Collider* OverlapPoint(Vec2 point, uint32_t layerMask) const;

private:
    b2World& world_;
};

} // namespace engine
