#pragma once
// Math helpers of the engine layer. Single precision unless stated. Angles are in
// degrees, counter-clockwise positive. Nothing here keeps state.

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <limits>

namespace engine {

// The one pair of angle conversions; everything in degrees turns to radians only at a library's edge.
inline constexpr float kRadiansPerDegree = 0.017453292519943295f;
inline constexpr float kDegreesPerRadian = 57.29577951308232f;

class MathUtil {
public:
    // Smallest smoothing time the smoothing functions use; smaller (also zero or negative) times are raised
    // to it, which makes the spring all but snap to its target.
    static constexpr float kMinSmoothTime = 0.0001f;

    // Critically damped spring toward target ("Game Programming Gems 4", no speed limit). The caller keeps
    // velocity between calls. The result never overshoots the target: when it would, it is the target and
    // the velocity becomes 0. deltaTime 0 returns current and never produces NaN.
    static float SpringTowards(float current, float target, float& velocity, float smoothTime,
                               float deltaTime);
    // The same toward the target angle reached the shorter way round: the target is replaced by
    // current + DeltaAngle(current, target) (so 350 -> 10 goes up through 360). The result is not normalised.
    static float SpringTowardsAngle(float current, float target, float& velocity, float smoothTime,
                                    float deltaTime);
    // SpringTowards on each component on its own, with its own overshoot clamp. Euler angles smoothed this
    // way are plain numbers (no wrap-around).
    static Vec3 SpringTowards(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

    // Shortest signed difference target - current about the circle, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // current moved toward target by at most maxDelta (maxDelta >= 0); reaches target exactly.
    static float MoveTowards(float current, float target, float maxDelta);
    // current turned toward target along the shorter way by at most maxDelta degrees (maxDelta >= 0). Less
    // than maxDelta away it returns target as given; otherwise current + DeltaAngle clamped to +/- maxDelta,
    // not normalised (toward 0 from -170 by 1 gives -169).
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // t wrapped into [0, length) for length > 0 (0 when length <= 0). Uses fmod, so large t loses nothing.
    static float Repeat(float t, float length);
    // Remainder of a / b with the sign of the dividend a (std::fmod): FmodKeepSign(-370, 360) = -10.
    static float FmodKeepSign(float a, float b);
    static double FmodKeepSign(double a, double b);

    // Signed angle from `from` to `to`, in [-180, 180], counter-clockwise positive. The sign is that of the
    // cross product with Sign(0) = +1, so exactly opposite vectors give +180. 0 when either is zero.
    static float SignedAngle(Vec2 from, Vec2 to);
    // Unsigned angle between a and b in [0, 180]; 0 when either is the zero vector.
    static float Angle(Vec2 a, Vec2 b);
    // v reflected about the unit normal n: v - 2 (v . n) n.
    static Vec2 Reflect(Vec2 v, Vec2 n);
    static Vec3 Reflect(Vec3 v, Vec3 n);

    static constexpr float Clamp(float value, float lo, float hi) {
        return value < lo ? lo : (value > hi ? hi : value);
    }
    static constexpr int Clamp(int value, int lo, int hi) {
        return value < lo ? lo : (value > hi ? hi : value);
    }
    static constexpr double Clamp(double value, double lo, double hi) {
        return value < lo ? lo : (value > hi ? hi : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    // A sum or difference of ints, computed wide, held at the ends of int's range instead of overflowing:
    // counts read from edited records may be anything.
    static constexpr int ClampToInt(int64_t value) {
        return value < std::numeric_limits<int>::min()   ? std::numeric_limits<int>::min()
               : value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                         : static_cast<int>(value);
    }
    // a + (b - a) t with t clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // True when a and b differ by less than a millionth of the larger magnitude (or both are ~0).
    static bool Approximately(float a, float b);
    // Round to the nearest integer, ties to the even one (banker's rounding): 2.5 -> 2, 3.5 -> 4,
    // -2.5 -> -2. Independent of the floating-point rounding mode. NaN and infinities come back unchanged.
    static double RoundHalfEven(double value);
    // +1 for value >= 0 (including 0 and -0), else -1 (NaN gives -1).
    static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
};

} // namespace engine
