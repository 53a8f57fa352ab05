/*
 * A plain value type whose arithmetic works per component and returns new vectors, with only the
 * compound assignments changing the object in place. Functions that need a square root are not
 * constexpr; the rest are.
 */
#pragma once
// Float 2D vector in world units (x right, y up).

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly, so results that differ by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root when comparing lengths: {3, 4} gives 25, to be held against a squared
    // limit.
    constexpr float SqrLength() const { return x * x + y * y; }
    // A zero vector normalises to zero rather than NaN.
    Vec2 Normalized() const {
        // {3, 4} gives {0.6, 0.8}; a length of 1e-5 or less counts as zero.
        float len = Length();
        return len > 1e-5f ? Vec2{x / len, y / len} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

} // namespace engine
