/*
 * Checks the MathUtil functions for smoothing, angles and scalars against hand-computed tables,
 * with extra checks on ranges, signs and NaN. The smoothing tests carry a velocity variable from
 * one call to the next, because SpringTowards reads and updates it through its argument; each new
 * motion therefore starts with its own velocity. Angles are in degrees. Approximate comparisons
 * are used where rounding is expected, and exact ones where a clamp, a snap or a special case must
 * give one precise value.
 */
#include "engine/core/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::MathUtil;
using engine::Vec2;
using engine::Vec3;

// --- SpringTowards
// -------------------------------------------------------------------------------------------

TEST(MathUtilSpringTowards, ConvergesMonotonicallyWithoutOvershoot) {
    // The rows cover rising and falling motion, a target of zero, and a smooth time far longer
    // than the step.
    struct Case {
        float from, to, smoothTime, dt;
    };
    const Case cases[] = {
        {0, 10, 0.2f, 0.02f}, {10, -5, 0.75f, 0.02f}, {90, 0, 0.1f, 1.0f / 60}, {3, 3.5f, 30, 0.02f}};
    for (const auto& c : cases) {
        float x = c.from;
        float v = 0.0f;
        // Runs for about twenty smooth times, whatever the step: 0.2 with a step of 0.02 gives
        // about 201 calls, 30 with 0.02 about 30001. By then the remaining distance is far below
        // the tolerance checked after the loop.
        const int steps = static_cast<int>(20.0f * c.smoothTime / c.dt) + 1;
        for (int i = 0; i < steps; ++i) {
            const float before = x;
            x = MathUtil::SpringTowards(x, c.to, v, c.smoothTime, c.dt);
            // An assertion, so the test stops at the first bad value instead of reporting every
            // later step that inherits it.
            ASSERT_TRUE(std::isfinite(x) && std::isfinite(v));
            // Never moves away from the target and never passes it.
            if (c.to > c.from) {
                EXPECT_GE(x, before);
                EXPECT_LE(x, c.to);
            } else {
                EXPECT_LE(x, before);
                EXPECT_GE(x, c.to);
            }
        }
        // The tolerance is a thousandth of the distance travelled, so the short move from 3 to 3.5
        // is held to 0.0005 and the move from 0 to 10 to 0.01.
        EXPECT_NEAR(x, c.to, 1e-3f * std::fabs(c.to - c.from)) << c.from << " -> " << c.to;
    }
}

TEST(MathUtilSpringTowards, FirstStepMatchesTheClosedForm) {
    // omega = 2/0.5 = 4, x = 0.4, decay = 1/(1 + x + 0.48x^2 + 0.235x^3), change = -10,
    // temp = (0 + 4 * -10) * 0.1 = -4, velocity = (0 - 4 * -4) * decay, output = 10 + (-10 - 4) * decay.
    float v = 0.0f;
    const float out = MathUtil::SpringTowards(0.0f, 10.0f, v, 0.5f, 0.1f);
    // Computed in double apart from the code under test: 1 / 1.49184 is about 0.6703, so the
    // output is about 0.616 and the velocity about 10.72.
    const double decay = 1.0 / (1.0 + 0.4 + 0.48 * 0.16 + 0.235 * 0.064);
    EXPECT_NEAR(out, 10.0 + (-10.0 - 4.0) * decay, 1e-5);
    EXPECT_NEAR(v, 16.0 * decay, 1e-5);
}

TEST(MathUtilSpringTowards, OvershootIsClampedToTheTargetWithZeroVelocity) {
    // A large velocity toward the target would carry it past; the clamp stops it exactly at the target.
    float v = 1000.0f;
    // By the closed form above, this step would land near 17.5 without the clamp. The velocity
    // must be zeroed too, or the next call would start by pushing past the target again.
    EXPECT_EQ(MathUtil::SpringTowards(0.0f, 1.0f, v, 0.3f, 0.02f), 1.0f);
    EXPECT_EQ(v, 0.0f);
    v = -1000.0f;
    EXPECT_EQ(MathUtil::SpringTowards(0.0f, -1.0f, v, 0.3f, 0.02f), -1.0f);
    EXPECT_EQ(v, 0.0f);
    // Angles smoothed as plain numbers toward 0 must not dip below 0 (it would wrap to ~360).
    float angle = 90.0f;
    float av = 0.0f;
    for (int i = 0; i < 200; ++i) {
        angle = MathUtil::SpringTowards(angle, 0.0f, av, 0.1f, 0.02f);
        ASSERT_GE(angle, 0.0f);
    }
    EXPECT_NEAR(angle, 0.0f, 1e-4f);
}

TEST(MathUtilSpringTowards, NonPositiveSmoothTimeUsesTheMinimumAndSnaps) {
    // The last value is positive but below the minimum, so the floor has to cover tiny times as
    // well as zero and negative ones.
    for (float smoothTime : {0.0f, -0.16f, -5.0f, 1e-7f}) {
        float v = 0.0f;
        const float out = MathUtil::SpringTowards(10.0f, 20.0f, v, smoothTime, 0.02f);
        EXPECT_TRUE(std::isfinite(out) && std::isfinite(v)) << smoothTime;
        EXPECT_NEAR(out, 20.0f, 1e-3f) << smoothTime;
        EXPECT_LE(out, 20.0f);
        // Same result as asking for the minimum directly.
        float v2 = 0.0f;
        // Exact equality holds because both calls should run the same arithmetic once the smooth
        // time has been raised to the minimum.
        EXPECT_EQ(out, MathUtil::SpringTowards(10.0f, 20.0f, v2, MathUtil::kMinSmoothTime, 0.02f));
        EXPECT_EQ(v, v2);
    }
}

TEST(MathUtilSpringTowards, ZeroDeltaTimeChangesNothingAndGivesNoNaN) {
    float v = 3.0f;
    // With no time passed, both the position and the incoming velocity of 3 must survive
    // unchanged, as on a paused frame.
    EXPECT_EQ(MathUtil::SpringTowards(5.0f, 8.0f, v, 0.2f, 0.0f), 5.0f);
    EXPECT_EQ(v, 3.0f);
    // At the target (where the classic velocity formula would divide 0 by 0).
    v = 3.0f;
    EXPECT_EQ(MathUtil::SpringTowards(8.0f, 8.0f, v, 0.2f, 0.0f), 8.0f);
    // Only NaN is ruled out here; the test does not pin which velocity comes back when the value
    // already sits on the target.
    EXPECT_FALSE(std::isnan(v));
    v = 0.0f;
    // Combines both degenerate inputs: the smooth time is raised to the minimum while the step
    // stays zero.
    EXPECT_EQ(MathUtil::SpringTowards(8.0f, 8.0f, v, 0.0f, 0.0f), 8.0f);
    EXPECT_EQ(v, 0.0f);
    Vec3 vv{1, 2, 3};
    const Vec3 out = MathUtil::SpringTowards(Vec3{1, 1, 1}, Vec3{1, 1, 1}, vv, 0.0f, 0.0f);
    EXPECT_EQ(out, (Vec3{1, 1, 1}));
    EXPECT_FALSE(std::isnan(vv.x) || std::isnan(vv.y) || std::isnan(vv.z));
}

TEST(MathUtilSpringTowards, AngleTakesTheShorterWayAndIsNotRenormalised) {
    // The end is the unwrapped angle where the motion settles, which can differ from the target by
    // a full turn.
    struct Case {
        float from, to, end;
    };
    // 350 -> 10 goes up through 360 and ends at 370; 10 -> 350 goes down through 0 and ends at -10.
    const Case cases[] = {{350, 10, 370}, {10, 350, -10}, {0, 270, -90}, {90, 0, 0}, {-170, 170, -190}};
    // The target is replaced by the current angle plus the shorter difference. For -170 to 170 the
    // raw difference of 340 becomes -20, so the motion settles at -190. 300 steps of 0.02 are 30
    // smooth times, ample to settle.
    for (const auto& c : cases) {
        float a = c.from;
        float v = 0.0f;
        // Direction comes from the expected end, not from the target: 350 to 10 must rise although
        // 10 is the smaller number.
        const bool up = c.end > c.from;
        for (int i = 0; i < 300; ++i) {
            const float before = a;
            a = MathUtil::SpringTowardsAngle(a, c.to, v, 0.2f, 0.02f);
            if (up) {
                EXPECT_GE(a, before);
            } else {
                EXPECT_LE(a, before);
            }
        }
        EXPECT_NEAR(a, c.end, 1e-3f) << c.from << " -> " << c.to;
    }
    // A single step shows the direction at once: both the angle and the velocity must go up from
    // 350, not down towards 10.
    float v = 0.0f;
    const float first = MathUtil::SpringTowardsAngle(350.0f, 10.0f, v, 0.2f, 0.02f);
    EXPECT_GT(first, 350.0f);
    EXPECT_GT(v, 0.0f);
}

TEST(MathUtilSpringTowards, AngleWithNonPositiveSmoothTimeSnapsTheShorterWay) {
    float v = 0.0f;
    // The shorter way is chosen first and the minimum smooth time then applies, so one step covers
    // the 20 degrees and lands at 370, not at 10.
    EXPECT_NEAR(MathUtil::SpringTowardsAngle(350.0f, 10.0f, v, -0.1f, 0.02f), 370.0f, 1e-3f);
}

TEST(MathUtilSpringTowards, Vec3SmoothsEachComponentOnItsOwn) {
    Vec3 v{};
    Vec3 x{0, 10, -5};
    const Vec3 target{10, 10, 5};
    // One scalar spring per axis runs beside the vector version. Values and velocities are
    // compared after each step, so any coupling between axes, such as a clamp on the vector's
    // length, would show up.
    float vx = 0, vy = 0, vz = 0;
    float x0 = 0, y0 = 10, z0 = -5;
    for (int i = 0; i < 50; ++i) {
        x = MathUtil::SpringTowards(x, target, v, 0.2f, 0.02f);
        x0 = MathUtil::SpringTowards(x0, 10.0f, vx, 0.2f, 0.02f);
        y0 = MathUtil::SpringTowards(y0, 10.0f, vy, 0.2f, 0.02f);
        z0 = MathUtil::SpringTowards(z0, 5.0f, vz, 0.2f, 0.02f);
        ASSERT_EQ(x, (Vec3{x0, y0, z0}));
        ASSERT_EQ(v, (Vec3{vx, vy, vz}));
    }
    // 50 steps of 0.02 are five smooth times, which leaves well under 0.05 of the starting
    // distance of 10.
    EXPECT_NEAR(x.x, 10.0f, 0.05f);
    // This axis starts on its target with zero velocity, so it must stay there exactly, even while
    // the other two move.
    EXPECT_EQ(x.y, 10.0f);
}

// --- Angles ---------------------------------------------------------------------------------------------

TEST(MathUtilAngles, DeltaAngle) {
    struct Case {
        float a, b, d;
    };
    // The result is the shorter signed turn from a to b. 0 to 190 is -170, and a half turn reads
    // +180 in both directions, so 0 to -180 also gives 180. In the last row, adding 360 to -1e-8
    // rounds to 360 in float, which must still come out as about 0.
    const Case cases[] = {{0, 90, 90},   {90, 0, -90},   {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
                          {180, 0, 180}, {0, 190, -170}, {720, 10, 10}, {-350, 0, -10}, {0, -180, 180},
                          {45, 45, 0},   {0, 540, 180},  {1e-8f, 0, 0}};
    for (const auto& c : cases) {
        const float d = MathUtil::DeltaAngle(c.a, c.b);
        EXPECT_NEAR(d, c.d, 1e-4f) << c.a << " " << c.b;
        EXPECT_GE(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(MathUtilAngles, MoveTowardsAngle) {
    struct Case {
        float current, target, maxDelta, result;
    };
    // A target within reach is returned as written: 359.5 to 0 gives 0, not 360. Otherwise the
    // step is added without wrapping, so 179 towards -179 gives 180, and 5 towards 355 goes down
    // to 4.
    const Case cases[] = {
        {10, 0, 1, 9},    {-10, 0, 1, -9}, {0.5f, 0, 1, 0},  {-170, 0, 1, -169}, {359.5f, 0, 1, 0},
        {355, 0, 1, 356}, {5, 355, 1, 4},  {0, 90, 100, 90}, {0, 0, 1, 0},       {179, -179, 1, 180},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(MathUtil::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.result, 1e-4f)
            << c.current << " -> " << c.target;
    // The plain version knows nothing of wrapping: it lands exactly on a target within reach and
    // otherwise moves by the full step.
    EXPECT_EQ(MathUtil::MoveTowards(0.0f, 0.5f, 1.0f), 0.5f);
    EXPECT_EQ(MathUtil::MoveTowards(0.0f, -5.0f, 1.0f), -1.0f);
}

TEST(MathUtilAngles, RepeatStaysInHalfOpenRange) {
    struct Case {
        float t, length, r;
    };
    // Negative input wraps upwards, so -10 becomes 350. In float, -1e-8 + 360 rounds to 360
    // itself, which lies outside the range and must become 0. A length of 0 gives 0 instead of
    // NaN.
    const Case cases[] = {{370, 360, 10},   {-10, 360, 350}, {360, 360, 0},   {0, 360, 0},
                          {-360, 360, 0},   {725, 360, 5},   {2.5f, 1, 0.5f}, {-0.25f, 1, 0.75f},
                          {-1e-8f, 360, 0}, {5, 0, 0}};
    for (const auto& c : cases) {
        const float r = MathUtil::Repeat(c.t, c.length);
        EXPECT_NEAR(r, c.r, 1e-4f) << c.t << " mod " << c.length;
        EXPECT_GE(r, 0.0f);
        // A zero length has no value below it, so the upper bound is checked only for positive
        // lengths.
        if (c.length > 0) {
            EXPECT_LT(r, c.length);
        }
        // Catches negative zero, which the comparison with 0 above lets through; fmod(-360, 360),
        // for one, yields -0.
        EXPECT_FALSE(std::signbit(r));
    }
}

TEST(MathUtilAngles, FmodKeepsTheSignOfTheDividend) {
    struct Case {
        float a, b, r;
    };
    // Unlike Repeat, -10 stays -10 instead of becoming 350. The divisor's sign has no effect: 190
    // with -360 is still 190.
    const Case cases[] = {{370, 360, 10},   {-370, 360, -10}, {-10, 360, -10},  {720, 360, 0},
                          {190, -360, 190}, {5.5f, 2, 1.5f},  {-5.5f, 2, -1.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(MathUtil::FmodKeepSign(c.a, c.b), c.r) << c.a << " " << c.b;
    EXPECT_DOUBLE_EQ(MathUtil::FmodKeepSign(-725.0, 360.0), -5.0);
    // 1.4 barrel: fmod(angle + 180 - p, 360) - 180.
    EXPECT_FLOAT_EQ(MathUtil::FmodKeepSign(-200.0f + 180.0f, 360.0f) - 180.0f, -200.0f);
}

TEST(MathUtilAngles, SignedAngle) {
    struct Case {
        Vec2 from, to;
        float angle;
    };
    // Counterclockwise turns are positive, so (1, 0) to (0, 1) is +90. Lengths do not matter, and
    // a zero vector on either side gives 0, not NaN.
    const Case cases[] = {
        {{1, 0}, {0, 1}, 90},
        {{0, 1}, {1, 0}, -90},
        {{1, 0}, {1, 1}, 45},
        {{1, 0}, {1, -1}, -45},
        {{1, 0}, {1, 0}, 0},
        {{0, 1}, {-1, 0}, 90},
        {{2, 0}, {0, -7}, -90},
        {{1, 0}, {-1, 1}, 135},
        {{1, 0}, {-1, -1}, -135},
        {{0, 0}, {1, 0}, 0},
        {{1, 0}, {0, 0}, 0},
        // Exactly opposite vectors: Sign(0) = +1 gives +180 whatever the direction.
        {{-1, 0}, {1, 0}, 180},
        {{1, 0}, {-1, 0}, 180},
        {{0, 1}, {0, -1}, 180},
        {{0, -1}, {0, 1}, 180},
        {{0.3f, 0.7f}, {-0.3f, -0.7f}, 180},
        {{-0.6f, 0.8f}, {1.2f, -1.6f}, 180},
    };
    for (const auto& c : cases) {
        const float a = MathUtil::SignedAngle(c.from, c.to);
        EXPECT_NEAR(a, c.angle, 1e-4f)
            << "(" << c.from.x << "," << c.from.y << ") -> (" << c.to.x << "," << c.to.y << ")";
        EXPECT_GE(a, -180.0f);
        EXPECT_LE(a, 180.0f);
    }
    // A bolt shot straight right: the signed angle from (-1, 0) is exactly +180.
    EXPECT_EQ(MathUtil::SignedAngle({-1, 0}, {50, 0}), 180.0f);
}

TEST(MathUtilAngles, AngleIsUnsigned) {
    struct Case {
        Vec2 a, b;
        float angle;
    };
    // The last row is about 0.0001 radians. Its cosine differs from 1 by only 5e-9, which float
    // cannot hold, so an arccosine taken in float would return 0 and fail this tolerance.
    const Case cases[] = {{{1, 0}, {0, 1}, 90}, {{0, 1}, {1, 0}, 90},    {{1, 0}, {-1, 0}, 180},
                          {{1, 0}, {1, 0}, 0},  {{1, 0}, {1, -1}, 45},   {{0, 0}, {0, 0}, 0},
                          {{3, 4}, {0, 0}, 0},  {{1, 0}, {-1, -1}, 135}, {{1, 0}, {1, 1e-4f}, 0.0057295776f}};
    for (const auto& c : cases) EXPECT_NEAR(MathUtil::Angle(c.a, c.b), c.angle, 1e-5f);
}

TEST(MathUtilAngles, Reflect) {
    struct Case {
        Vec2 v, n, r;
    };
    // The formula is v - 2 * dot(v, n) * n with a unit normal. In the first row the dot product is
    // -1, so (1, -1) gains (0, 2) and becomes (1, 1). A vector at right angles to the normal stays
    // as it is.
    const Case cases[] = {{{1, -1}, {0, 1}, {1, 1}},
                          {{3, 0}, {-1, 0}, {-3, 0}},
                          {{0, 5}, {1, 0}, {0, 5}},
                          {{1, 0}, {-0.70710678f, 0.70710678f}, {0, 1}}};
    for (const auto& c : cases) {
        const Vec2 r = MathUtil::Reflect(c.v, c.n);
        EXPECT_NEAR(r.x, c.r.x, 1e-6f);
        EXPECT_NEAR(r.y, c.r.y, 1e-6f);
    }
    const Vec3 r3 = MathUtil::Reflect(Vec3{1, -2, 3}, Vec3{0, 1, 0});
    EXPECT_EQ(r3, (Vec3{1, 2, 3}));
}

// --- Scalars --------------------------------------------------------------------------------------------

TEST(MathUtilScalars, ClampLerpInverseLerp) {
    EXPECT_EQ(MathUtil::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(MathUtil::Clamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(MathUtil::Clamp(0.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ(MathUtil::Clamp(7, 0, 5), 5);
    EXPECT_EQ(MathUtil::Clamp(-7, 0, 5), 0);
    EXPECT_EQ(MathUtil::Clamp(2.5, 0.0, 5.0), 2.5);
    EXPECT_EQ(MathUtil::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(MathUtil::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(MathUtil::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    // The factor is clamped to 0..1, so 2 stops at the end value and does not extrapolate to 30.
    EXPECT_EQ(MathUtil::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_EQ(MathUtil::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(MathUtil::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    EXPECT_EQ(MathUtil::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // A falling range works too: (12.5 - 20) / (10 - 20) is 0.75.
    EXPECT_EQ(MathUtil::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
    // Equal ends would divide by zero; the answer is defined as 0.
    EXPECT_EQ(MathUtil::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
}

TEST(MathUtilScalars, Approximately) {
    EXPECT_TRUE(MathUtil::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(MathUtil::Approximately(0.0f, 0.0f));
    // The tolerance grows with the values: 0.5 apart passes at a million, while 0.000001 from zero
    // fails below.
    EXPECT_TRUE(MathUtil::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(MathUtil::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(MathUtil::Approximately(0.0f, 1e-6f));
}

TEST(MathUtilScalars, RoundHalfEven) {
    struct Case {
        double v, r;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The value just under 0.5
    // catches floor(v + 0.5), because that sum rounds up to 1. 1e300 catches a conversion through
    // an integer type.
    const Case cases[] = {{2.5, 2},
                          {3.5, 4},
                          {0.5, 0},
                          {1.5, 2},
                          {-2.5, -2},
                          {-3.5, -4},
                          {-0.5, -0},
                          {2.4, 2},
                          {2.6, 3},
                          {-2.6, -3},
                          {7.0, 7},
                          {0.49999999999999994, 0},
                          {4503599627370495.5, 4503599627370496.0},
                          {1e300, 1e300}};
    for (const auto& c : cases) EXPECT_EQ(MathUtil::RoundHalfEven(c.v), c.r) << c.v;
    // The table cannot check this, since -0 compares equal to 0 and the integer literal -0 has no
    // sign to lose.
    EXPECT_TRUE(std::signbit(MathUtil::RoundHalfEven(-0.5)));
    EXPECT_TRUE(std::isnan(MathUtil::RoundHalfEven(std::nan(""))));
    EXPECT_EQ(MathUtil::RoundHalfEven(INFINITY), INFINITY);
}

TEST(MathUtilScalars, SignOfZeroIsPlusOne) {
    EXPECT_EQ(MathUtil::Sign(0.0f), 1.0f);
    EXPECT_EQ(MathUtil::Sign(-0.0f), 1.0f);
    EXPECT_EQ(MathUtil::Sign(3.0f), 1.0f);
    // No tolerance around zero: even a tiny negative number counts as negative.
    EXPECT_EQ(MathUtil::Sign(-1e-30f), -1.0f);
}
