/*
 * Checks the solver that finds launch velocities hitting a target moving at constant speed, and
 * the polynomial root finder whose positive roots are the impact times. Most solutions are tested
 * by flying them: a step-by-step simulation, independent of the solver's algebra, must bring
 * projectile and target together at the reported time. Other tests use closed formulas, or
 * polynomials with known roots. Solutions come earliest impact first, at most two of them, and
 * unused outputs are set to zero.
 */
#include "engine/core/Ballistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using engine::Ballistics;
using engine::Vec3;

namespace {

// Brute force: fly the projectile (gravity g along -y) and the target (constant velocity) side by side in
// small steps up to time t and return how far apart they are then.
double DistanceAt(double t, Vec3 start, Vec3 launch, Vec3 target, Vec3 targetVelocity, float g) {
    // Keeps a step at or below 0.0001 s. The minimum of one step avoids dividing by zero when t is
    // 0.
    const int steps = std::max(1, static_cast<int>(std::ceil(t / 1e-4)));
    const double h = t / steps;
    // Doubles, because float rounding would add up over tens of thousands of steps.
    double px = start.x, py = start.y, pz = start.z;
    double vx = launch.x, vy = launch.y, vz = launch.z;
    double tx = target.x, ty = target.y, tz = target.z;
    for (int i = 0; i < steps; ++i) {
        // Speed is updated before position, which drops the projectile too far by g * h * t / 2.
        // For a flight of 6 s that is about 0.003, well within the 0.02 the tests allow.
        vy -= g * h;
        px += vx * h;
        py += vy * h;
        pz += vz * h;
        tx += targetVelocity.x * h;
        ty += targetVelocity.y * h;
        tz += targetVelocity.z * h;
    }
    return std::sqrt((px - tx) * (px - tx) + (py - ty) * (py - ty) + (pz - tz) * (pz - tz));
}

// The same flight's closest approach over [0, maxTime] (for solutions whose time is not known).
double ClosestApproach(Vec3 start, Vec3 launch, Vec3 target, Vec3 targetVelocity, float g, double maxTime) {
    const double h = 1e-4;
    double px = start.x, py = start.y, pz = start.z;
    double vx = launch.x, vy = launch.y, vz = launch.z;
    double tx = target.x, ty = target.y, tz = target.z;
    double best = 1e30;
    for (int i = 0; i * h <= maxTime; ++i) {
        // Measured before the step, so the starting positions count too. At a relative speed of 50
        // a step covers 0.005, which limits how finely the closest point is found.
        best =
            std::min(best, std::sqrt((px - tx) * (px - tx) + (py - ty) * (py - ty) + (pz - tz) * (pz - tz)));
        vy -= g * h;
        px += vx * h;
        py += vy * h;
        pz += vz * h;
        tx += targetVelocity.x * h;
        ty += targetVelocity.y * h;
        tz += targetVelocity.z * h;
    }
    return best;
}

std::string Str(Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// One shot and the number of solutions expected for it. The velocity is the target's, and a speed
// is given for the projectile because its direction is what the solver finds.
struct ArcCase {
    const char* name;
    Vec3 start;
    float speed;
    Vec3 target;
    Vec3 velocity;
    float g;
    int solutions;
};

} // namespace

TEST(Ballistics, SolutionsMeetTheTargetInSimulatedFlight) {
    const float g = 9.81f;
    // About 91.74. At this distance the low and high arcs merge into one, a double root that must
    // be counted once even though the cast to float moves the distance slightly.
    const float maxRange = static_cast<float>(30.0 * 30.0 / 9.81); // 45 degrees on flat ground
    const ArcCase cases[] = {
        {"static, low and high arc", {0, 0, 0}, 30, {50, 10, 0}, {}, g, 2},
        {"static, out of the plane", {1, 2, 3}, 25, {30, 5, -20}, {}, g, 2},
        {"static, below", {0, 20, 0}, 20, {30, -15, 0}, {}, g, 2},
        {"static, straight above: rising and falling pass", {0, 0, 0}, 30, {0, 20, 0}, {}, g, 2},
        {"static, at the muzzle: straight up and back down", {5, 5, 0}, 30, {5, 5, 0}, {}, g, 1},
        {"static, exactly at maximum range: one (double) arc", {0, 0, 0}, 30, {maxRange, 0, 0}, {}, g, 1},
        {"moving away and up", {0, 0, 0}, 30, {40, 0, 0}, {5, 3, 0}, g, 2},
        {"moving toward the gun", {0, 0, 0}, 20, {60, -10, 0}, {-8, 0, 0}, g, 2},
        {"moving in depth", {0, 0, 0}, 30, {20, 5, 0}, {2, -1, 4}, g, 2},
        {"falling fast from above: four roots, the first two kept",
         {0, 0, 0},
         6,
         {3, 11, 0},
         {-1, -22, 0},
         g,
         2},
        {"no gravity, slow target: one", {0, 0, 0}, 10, {20, 5, 0}, {2, -3, 1}, 0, 1},
        {"no gravity, target as fast as the shot, approaching: one",
         {0, 0, 0},
         10,
         {20, 0, 0},
         {-10, 0, 0},
         0,
         1},
        {"no gravity, target as fast as the shot, oblique: one", {0, 0, 0}, 10, {20, 0, 0}, {-6, 8, 0}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Values no correct answer leaves in place, so an output that the solver fails to write is
        // noticed.
        Vec3 s0{1, 1, 1}, s1{1, 1, 1};
        double times[2] = {-1, -1};
        const int n =
            Ballistics::SolveBallisticArc(c.start, c.speed, c.target, c.velocity, c.g, s0, s1, times);
        ASSERT_EQ(n, c.solutions);
        if (n < 2) {
            EXPECT_EQ(s1, Vec3{});
            EXPECT_EQ(times[1], 0.0);
        }
        // Starting from 0 also requires the first impact to be later than the launch. This matters
        // for the target at the muzzle, which is touched at time 0 as well.
        double previousTime = 0;
        for (int i = 0; i < n; ++i) {
            const Vec3 u = i == 0 ? s0 : s1;
            SCOPED_TRACE("solution " + std::to_string(i) + " " + Str(u) + " t " + std::to_string(times[i]));
            EXPECT_NEAR(u.Length(), c.speed, 1e-4 * c.speed);
            EXPECT_GT(times[i], previousTime); // earliest impact first
            previousTime = times[i];
            // The simulation uses the reported time, so a right direction with a wrong time fails
            // too.
            EXPECT_LT(DistanceAt(times[i], c.start, u, c.target, c.velocity, c.g), 0.02);
        }
    }
}

TEST(Ballistics, LowArcComesFirstAndTimesMatchTheClosedForm) {
    // Static target on flat ground at distance d: t^2 = 2 (s^2 -/+ sqrt(s^4 - g^2 d^2)) / g^2.
    const double s = 30, g = 9.81, d = 60;
    // With these numbers the root is about 680.8, giving times of about 2.13 s and 5.73 s. The
    // launches are then about (28.1, 10.5) and (10.5, 28.1): the same two components swapped.
    const double root = std::sqrt(s * s * s * s - g * g * d * d);
    const double tLow = std::sqrt(2 * (s * s - root) / (g * g));
    const double tHigh = std::sqrt(2 * (s * s + root) / (g * g));
    Vec3 s0, s1;
    ASSERT_EQ(Ballistics::SolveBallisticArc({0, 0, 0}, 30, {60, 0, 0}, 9.81f, s0, s1), 2);
    // Sideways the shot covers d in the flight time. Upwards it needs 0.5 * g * t to be back at
    // its starting height by then.
    EXPECT_NEAR(s0.x, d / tLow, 1e-4);
    EXPECT_NEAR(s0.y, 0.5 * g * tLow, 1e-4);
    EXPECT_NEAR(s1.x, d / tHigh, 1e-4);
    EXPECT_NEAR(s1.y, 0.5 * g * tHigh, 1e-4);
    EXPECT_LT(s0.y, s1.y);
    EXPECT_EQ(s0.z, 0.0f);
}

TEST(Ballistics, SpecialCasesHaveExactAnswers) {
    Vec3 s0, s1;
    // At the muzzle: straight up at full speed, back after 2s/g.
    ASSERT_EQ(Ballistics::SolveBallisticArc({5, 5, 0}, 30, {5, 5, 0}, 9.81f, s0, s1), 1);
    EXPECT_NEAR(s0.x, 0.0f, 1e-6f);
    EXPECT_NEAR(s0.y, 30.0f, 1e-4f);
    // No gravity, head-on at equal speed (the quartic drops to degree 1): meet after 1 s half-way.
    ASSERT_EQ(Ballistics::SolveBallisticArc({0, 0, 0}, 10, {20, 0, 0}, {-10, 0, 0}, 0, s0, s1), 1);
    EXPECT_NEAR(s0.x, 10.0f, 1e-5f);
    EXPECT_NEAR(s0.y, 0.0f, 1e-6f);
    // The second output is cleared when there is a single solution.
    EXPECT_EQ(s1, Vec3{});
}

TEST(Ballistics, EqualSpeedWithoutGravityIsLinearEvenWithFloatRounding) {
    // |V| equals the projectile speed only up to float rounding: still at most one solution, never a
    // spurious second one far in the future.
    const float s = 17.3f;
    const Vec3 target{20, 3, 0};
    int solved = 0;
    // With equal speeds the squared terms cancel, leaving D.D + 2 t D.V = 0, so t = -D.D / (2
    // D.V), which is positive just when D.V is negative. Rounding leaves a tiny squared term,
    // which could bring in a second root at a huge time.
    for (int deg = 0; deg < 360; deg += 7) {
        const double a = deg * 3.14159265358979 / 180;
        const Vec3 v{static_cast<float>(s * std::cos(a)), static_cast<float>(s * std::sin(a)), 0};
        Vec3 s0, s1;
        double times[2];
        const int n = Ballistics::SolveBallisticArc({0, 0, 0}, s, target, v, 0, s0, s1, times);
        SCOPED_TRACE(deg);
        ASSERT_LE(n, 1);
        // One solution exactly when the target comes toward the gun (D.V < 0).
        EXPECT_EQ(n == 1, Vec3::Dot(target, v) < 0);
        if (n == 1) {
            EXPECT_LT(DistanceAt(times[0], {0, 0, 0}, s0, target, v, 0), 0.02);
            ++solved;
        }
    }
    // Makes sure the loop met enough approaching directions for the checks inside it to mean
    // something.
    EXPECT_GT(solved, 10);
}

TEST(Ballistics, KeepsTheTwoEarliestOfFourImpacts) {
    // A target falling fast from above crosses the reachable region twice: four impact times.
    const Vec3 d{3, 11, 0};
    const Vec3 v{-1, -22, 0};
    const double s = 6, g = 9.81f; // the solver sees the float gravity
    // The coefficients of |D + V t + g t^2 / 2 upwards|^2 = s^2 t^2, lowest power first. Here D.D
    // is 130 and 2 D.V is -490. The positive roots are the times at which the needed launch speed
    // is exactly s.
    const double c[5] = {Vec3::Dot(d, d), 2.0 * Vec3::Dot(d, v), Vec3::Dot(v, v) + g * d.y - s * s, g * v.y,
                         0.25 * g * g};
    double roots[4];
    ASSERT_EQ(Ballistics::PositiveRealRoots(c, roots), 4);
    Vec3 s0, s1;
    double times[2];
    ASSERT_EQ(Ballistics::SolveBallisticArc({0, 0, 0}, 6, d, v, 9.81f, s0, s1, times), 2);
    // The roots come in rising order, so the first two must be the reported times.
    EXPECT_NEAR(times[0], roots[0], 1e-9);
    EXPECT_NEAR(times[1], roots[1], 1e-9);
}

TEST(Ballistics, UnreachableTargetsGiveNoSolutionAndZeroVectors) {
    // Each shot fails for its own reason. At speed 30 the range on flat ground is about 92, short
    // of 200, and at speed 10 the shot rises about 5, far below 100. A target receding at the
    // shot's speed keeps its distance of 20 forever. Values that are not finite are refused too.
    const ArcCase cases[] = {
        {"out of range", {0, 0, 0}, 30, {200, 0, 0}, {}, 9.81f, 0},
        {"far above", {0, 0, 0}, 10, {0, 100, 0}, {}, 9.81f, 0},
        {"escaping faster than the shot", {0, 0, 0}, 30, {50, 0, 0}, {40, 0, 0}, 9.81f, 0},
        {"no gravity, receding at the shot's speed", {0, 0, 0}, 10, {20, 0, 0}, {10, 0, 0}, 0, 0},
        {"no gravity, crossing at the shot's speed", {0, 0, 0}, 10, {20, 0, 0}, {0, 10, 0}, 0, 0},
        {"no gravity, static, at the muzzle", {1, 1, 0}, 10, {1, 1, 0}, {}, 0, 0},
        {"zero speed", {0, 0, 0}, 0, {10, 0, 0}, {}, 9.81f, 0},
        {"NaN target", {0, 0, 0}, 30, {NAN, 0, 0}, {}, 9.81f, 0},
        {"infinite speed", {0, 0, 0}, INFINITY, {10, 0, 0}, {}, 9.81f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with other values first, so the zeros below must have been written by the solver.
        Vec3 s0{1, 2, 3}, s1{4, 5, 6};
        EXPECT_EQ(Ballistics::SolveBallisticArc(c.start, c.speed, c.target, c.velocity, c.g, s0, s1), 0);
        EXPECT_EQ(s0, Vec3{});
        EXPECT_EQ(s1, Vec3{});
    }
}

TEST(Ballistics, FixedGunAimsAtAMovingRobot) {
    // A gun shell: s = 30, g = 9.81, robot below and to the left, rolling right.
    const Vec3 gun{10, 8, 0};
    const Vec3 robot{-15, 2, 0};
    const Vec3 robotVelocity{18, 0, 0};
    Vec3 s0, s1;
    const int n = Ballistics::SolveBallisticArc(gun, 30, robot, robotVelocity, 9.81f, s0, s1);
    // The robot is reached by leading it: it moves 18 a second while the shell is in the air.
    ASSERT_GE(n, 1);
    EXPECT_FALSE(std::isnan(s0.x) || std::isnan(s0.y));
    // This call returned no times, so the whole flight is searched for the closest point instead
    // of checking one moment.
    EXPECT_LT(ClosestApproach(gun, s0, robot, robotVelocity, 9.81f, 30.0), 0.02);
}

TEST(Ballistics, SweepAgainstSimulation) {
    // A grid of targets and velocities: every reported solution must hit in simulation.
    int checked = 0;
    // 5 * 3 * 3 * 3 = 135 combinations of target and velocity, with up to two solutions each. Some
    // have none, and the count at the end makes sure that enough were flown.
    for (float x : {-60.0f, -25.0f, 5.0f, 40.0f, 80.0f})
        for (float y : {-30.0f, 0.0f, 25.0f})
            for (float vx : {-25.0f, 0.0f, 12.0f})
                for (float vy : {-10.0f, 0.0f, 15.0f}) {
                    Vec3 s0, s1;
                    double times[2];
                    const Vec3 target{x, y, 0};
                    const Vec3 v{vx, vy, 0};
                    const int n =
                        Ballistics::SolveBallisticArc({0, 0, 0}, 30, target, v, 9.81f, s0, s1, times);
                    if (n == 2) {
                        ASSERT_LT(times[0], times[1]);
                    }
                    for (int i = 0; i < n; ++i) {
                        const Vec3 u = i == 0 ? s0 : s1;
                        ASSERT_NEAR(u.Length(), 30.0f, 1e-3f);
                        ASSERT_LT(DistanceAt(times[i], {0, 0, 0}, u, target, v, 9.81f), 0.03)
                            << Str(target) << " " << Str(v) << " solution " << i;
                        ++checked;
                    }
                }
    EXPECT_GT(checked, 100);
}

// --- The root finder --------------------------------------------------------------------------------

TEST(BallisticsRoots, PositiveRealRootsOfPolynomials) {
    struct Case {
        const char* name;
        double c[5]; // c[i] multiplies t^i
        std::vector<double> roots;
    };
    // Coefficients start with the constant, so (t+1)(t-2) = t^2 - t - 2 is written -2, -1, 1.
    // Zeros at the end lower the degree. A repeated root is listed once, and roots at or below
    // zero are left out.
    const Case cases[] = {
        {"(t-1)(t-2)(t-3)(t-4)", {24, -50, 35, -10, 1}, {1, 2, 3, 4}},
        {"(t+1)(t-2)", {-2, -1, 1, 0, 0}, {2}},
        {"(t-1)^2 (t-3): double root once", {-3, 7, -5, 1, 0}, {1, 3}},
        {"(t-1)^3", {-1, 3, -3, 1, 0}, {1}},
        {"(t-2)^2 (t+1)^2", {4, 4, -3, -2, 1}, {2}},
        {"t^2 + 1", {1, 0, 1, 0, 0}, {}},
        {"2t - 4", {-4, 2, 0, 0, 0}, {2}},
        {"constant", {5, 0, 0, 0, 0}, {}},
        {"zero polynomial", {0, 0, 0, 0, 0}, {}},
        {"t (t - 5): 0 is not positive", {0, -5, 1, 0, 0}, {5}},
        {"t^2 (t - 0.5)(t + 3)", {0, 0, -1.5, 2.5, 1}, {0.5}},
        {"(t - 0.001)(t - 1000)", {1, -1000.001, 1, 0, 0}, {0.001, 1000}},
        {"(t+1)(t+2)(t+3)(t+4): all negative", {24, 50, 35, 10, 1}, {}},
        {"0.25 t^4 + 1: no real root", {1, 0, 0, 0, 0.25}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double roots[4] = {};
        const int n = Ballistics::PositiveRealRoots(c.c, roots);
        ASSERT_EQ(n, static_cast<int>(c.roots.size()));
        // The tolerance grows with the root: about 1e-9 near 0 and 1e-6 at 1000.
        for (int i = 0; i < n; ++i) EXPECT_NEAR(roots[i], c.roots[i], 1e-9 * (1 + c.roots[i]));
    }
}

TEST(BallisticsRoots, NearTangentCountsOnlyWithinTheTolerance) {
    // (t - 2)^2 + 1e-12 has no real root but touches within tolerance.
    const double c[5] = {4 + 1e-12, -4, 1, 0, 0};
    double roots[4];
    ASSERT_EQ(Ballistics::PositiveRealRoots(c, roots), 1);
    EXPECT_NEAR(roots[0], 2.0, 1e-12);
    // The last argument is the tolerance. At 0 the curve has to reach zero, and its lowest value
    // here is 1e-12.
    EXPECT_EQ(Ballistics::PositiveRealRoots(c, roots, 0.0), 0);
    // (t - 2)^2 - 1e-2: two clearly separate roots stay two.
    const double d[5] = {4 - 1e-2, -4, 1, 0, 0};
    // (t - 2)^2 = 0.01 gives 2 - 0.1 and 2 + 0.1. The dip below zero is far deeper than the
    // tolerance, so the roots are not merged.
    ASSERT_EQ(Ballistics::PositiveRealRoots(d, roots), 2);
    EXPECT_NEAR(roots[0], 1.9, 1e-12);
    EXPECT_NEAR(roots[1], 2.1, 1e-12);
}

TEST(BallisticsRoots, NonFiniteCoefficientsGiveNoRoots) {
    // One NaN or infinity in any position tried here, even between ordinary coefficients, gives a
    // count of 0.
    const double c[5] = {1, NAN, 1, 0, 0};
    const double d[5] = {1, 0, -INFINITY, 0, 1};
    double roots[4];
    EXPECT_EQ(Ballistics::PositiveRealRoots(c, roots), 0);
    EXPECT_EQ(Ballistics::PositiveRealRoots(d, roots), 0);
}
