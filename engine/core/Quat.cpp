#include "engine/core/Quat.h"

#include "engine/core/MathUtil.h"

#include <cmath>

namespace engine {

namespace {

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // fmod of a tiny negative gives 360 after the shift; keep the half-open range.
    return r >= 360.0f ? 0.0f : r;
}
} // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    const float half = degrees * kRadiansPerDegree * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
    // Rotation order z, then x, then y: q = qy * qx * qz.
    const Quat qx = AngleAxis(d.x, {1, 0, 0});
    const Quat qy = AngleAxis(d.y, {0, 1, 0});
    const Quat qz = AngleAxis(d.z, {0, 0, 1});
    return qy * qx * qz;
}

Vec3 Quat::Angles() const {
    // Inverse of Euler() for q = qy * qx * qz.
    const float sinX = 2.0f * (w * x - y * z);
    float ex;
    float ey;
    float ez;
    if (std::fabs(sinX) >= 0.99999f) {
        // Gimbal lock: fold the y turn into z.
        ex = std::copysign(90.0f, sinX);
        ey = 0.0f;
        ez = std::atan2(-2.0f * (x * y - w * z), 1.0f - 2.0f * (y * y + z * z)) * kDegreesPerRadian;
    } else {
        ex = std::asin(sinX) * kDegreesPerRadian;
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kDegreesPerRadian;
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kDegreesPerRadian;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quat Quat::Normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(u x v) + 2 u x (u x v)
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

} // namespace engine
