#pragma once
// A 2D affine map (linear part by columns, then a translation): how a collider's own coordinates land
// in the frame of the body that carries it, scale and mirroring included.

#include "engine/core/Transform.h"
#include "engine/core/Vec2.h"

namespace engine {

struct Affine2 {
    Vec2 x{1, 0};
    Vec2 y{0, 1};
    Vec2 t;

    static constexpr Affine2 Scale(Vec2 s) { return {{s.x, 0}, {0, s.y}, {}}; }
    // The transform's local placement seen in the plane: its rotation's image of the x and y axes, scaled.
    static Affine2 Local(const Transform& transform) {
        const Quat q = transform.LocalRotation();
        const Vec3 s = transform.LocalScale();
        const Vec3 ax = q * Vec3{s.x, 0, 0};
        const Vec3 ay = q * Vec3{0, s.y, 0};
        return {ax.xy(), ay.xy(), transform.LocalPosition().xy()};
    }

    constexpr Vec2 Apply(Vec2 p) const { return x * p.x + y * p.y + t; }
    constexpr Affine2 operator*(const Affine2& o) const {
        return {x * o.x.x + y * o.x.y, x * o.y.x + y * o.y.y, Apply(o.t)};
    }
    constexpr float Determinant() const { return x.x * y.y - y.x * x.y; }
    // The largest stretch of a unit length: how a circle's radius scales.
    float MaxStretch() const {
        const float a = x.Length();
        const float b = y.Length();
        return a > b ? a : b;
    }
    constexpr bool operator==(const Affine2&) const = default;
};

} // namespace engine
