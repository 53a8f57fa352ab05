#pragma once
// Ballistic aiming for guns that lob shells: launch velocities of a given speed that hit a
// target moving at constant velocity, with gravity g acting along -y on the projectile only.

#include "engine/core/Vec3.h"

namespace engine {

class Ballistics {
public:
    // With D = targetPos - projPos and V = targetVelocity, every positive real root t of
    //     |D + V t + (0, g t^2 / 2, 0)|^2 = projSpeed^2 t^2
    // is a time of impact, and u = (D + V t) / t + (0, g t / 2, 0) is the launch velocity for it (|u| =
    // projSpeed). The roots are taken in increasing order; the first two become s0 and s1 (earliest impact
    // first). Returns the number of solutions (0, 1 or 2); missing solutions are zero vectors. Never NaN.
    // A double root (the target exactly at the edge of the reachable region, within a relative tolerance of
    // about 1e-6) counts as one solution. Computed in double precision. When impactTimes is given it
    // receives the two times of impact (0 for a missing solution).
    static int SolveBallisticArc(Vec3 projPos, float projSpeed, Vec3 targetPos, Vec3 targetVelocity,
                                 float gravity, Vec3& s0, Vec3& s1, double* impactTimes = nullptr);
    // A target at rest.
    static int SolveBallisticArc(Vec3 projPos, float projSpeed, Vec3 targetPos, float gravity, Vec3& s0,
                                 Vec3& s1) {
        return SolveBallisticArc(projPos, projSpeed, targetPos, Vec3{}, gravity, s0, s1);
    }

    // The root finder behind it: the positive real roots of sum coeffs[i] t^i (degree up to 4; exactly zero
    // leading coefficients lower the degree) in increasing order, into roots[]; returns their count.
    // Roots are isolated between the critical points (roots of the derivative, found the same way) and
    // bisected to full double precision. A critical point where |p| <= tangentTolerance x sum |coeffs[i]|
    // |t|^i is a (multiple) root and is reported once. The zero polynomial has no reported roots.
    static int PositiveRealRoots(const double coeffs[5], double roots[4], double tangentTolerance = 1e-6);
};

} // namespace engine
