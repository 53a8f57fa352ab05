#pragma once
// Axis-aligned box given by its centre and extents (half sizes). Containment includes the faces, which
// zone tests at exact boundaries rely on.

#include "engine/core/Vec3.h"

namespace engine {

struct AxisBox {
    Vec3 center;
    Vec3 extents;

    constexpr Vec3 Min() const { return center - extents; }
    constexpr Vec3 Max() const { return center + extents; }
    constexpr Vec3 Size() const { return extents * 2.0f; }

    constexpr bool Contains(Vec3 p) const {
        const Vec3 lo = Min();
        const Vec3 hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }

    static constexpr AxisBox FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

} // namespace engine
