#pragma once
// Unit quaternion for object rotations. Euler angles are degrees applied z first, then x, then y
// (the depth axis last when read back), each read back in [0, 360).

#include "engine/core/Vec3.h"

namespace engine {

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quat Identity() { return {}; }
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    static Quat AngleAxis(float degrees, Vec3 axis);

    Vec3 Angles() const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;

    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;
    bool operator==(const Quat&) const = default;
};

} // namespace engine
