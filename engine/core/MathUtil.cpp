#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

float MathUtil::SpringTowards(float current, float target, float& velocity, float smoothTime,
                              float deltaTime) {
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Overshoot clamp: never pass the target. The classic form sets velocity = (output - target) / deltaTime,
    // which is 0 here since output == target (and 0/0 = NaN when deltaTime is 0), so write the 0 directly.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

float MathUtil::SpringTowardsAngle(float current, float target, float& velocity, float smoothTime,
                                   float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SpringTowards(current, target, velocity, smoothTime, deltaTime);
}

Vec3 MathUtil::SpringTowards(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    return {SpringTowards(current.x, target.x, velocity.x, smoothTime, deltaTime),
            SpringTowards(current.y, target.y, velocity.y, smoothTime, deltaTime),
            SpringTowards(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

float MathUtil::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MathUtil::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MathUtil::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float MathUtil::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = std::fmod(t, length); // exact, sign of t
    if (r < 0.0f) r += length;      // may round up to length for a tiny negative r
    if (r >= length) r = 0.0f;
    return r + 0.0f; // -0 -> +0
}

float MathUtil::FmodKeepSign(float a, float b) {
    return std::fmod(a, b);
}

double MathUtil::FmodKeepSign(double a, double b) {
    return std::fmod(a, b);
}

namespace {
// Unsigned angle in degrees and the sign of the cross product. Products of floats are exact in double, so
// the sign of the cross product (and exact opposition) is decided without rounding.
float AngleDegrees(Vec2 a, Vec2 b, double* cross) {
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    const double c = ax * by - ay * bx;
    if (cross) *cross = c;
    if ((ax == 0.0 && ay == 0.0) || (bx == 0.0 && by == 0.0)) return 0.0f;
    const double dot = ax * bx + ay * by;
    return static_cast<float>(std::atan2(std::fabs(c), dot) * (180.0 / 3.14159265358979323846));
}
} // namespace

float MathUtil::SignedAngle(Vec2 from, Vec2 to) {
    double cross = 0.0;
    const float angle = AngleDegrees(from, to, &cross);
    return cross >= 0.0 ? angle : -angle;
}

float MathUtil::Angle(Vec2 a, Vec2 b) {
    return AngleDegrees(a, b, nullptr);
}

Vec2 MathUtil::Reflect(Vec2 v, Vec2 n) {
    return v - n * (2.0f * Vec2::Dot(v, n));
}

Vec3 MathUtil::Reflect(Vec3 v, Vec3 n) {
    return v - n * (2.0f * Vec3::Dot(v, n));
}

bool MathUtil::Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_TRUE_MIN * 8.0f);
}

double MathUtil::RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double fraction = value - below; // exact
    double r = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) r = below + 1.0;
    return r == 0.0 ? std::copysign(0.0, value) : r;
}

} // namespace engine
