/*
 * The 3D counterpart of Vec2, with the same per-component arithmetic plus a cross product and a
 * component-wise Scale. A Vec2 converts to it silently with z = 0, while the way back goes through
 * xy(), which drops the depth.
 */
#pragma once
// Float 3D vector; the game plays in the plane z = 0 and z is depth (the camera looks along +z).

#include "engine/core/Vec2.h"

#include <cmath>

namespace engine {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {} // NOLINT: implicit like the game's engine of habit

    // The right operand may be a Vec2, which converts; a Vec2 on the left does not compile with a
    // Vec3 on the right.
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
    // Depth counts here and in Distance: {3, 4, 12} has length 13, though its xy() has length 5.
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const {
        float len = Length();
        // As in Vec2, a length of 1e-5 or less gives the zero vector instead of dividing.
        return len > 1e-5f ? Vec3{x / len, y / len, z / len} : Vec3{};
    }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: {1, 0, 0} with {0, 1, 0} gives {0, 0, 1}, and swapping them flips the sign.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Transform combines nested scales with this, so two negative factors on an axis cancel.
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

} // namespace engine
