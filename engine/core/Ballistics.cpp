#include "engine/core/Ballistics.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxDegree = 4;

double Eval(const double* a, int n, double x) {
    double r = a[n];
    for (int i = n - 1; i >= 0; --i) r = r * x + a[i];
    return r;
}

// Magnitude scale of p(x): sum |a_i| |x|^i, against which "p(x) is zero" is judged.
double EvalScale(const double* a, int n, double x) {
    const double ax = std::fabs(x);
    double r = std::fabs(a[n]);
    for (int i = n - 1; i >= 0; --i) r = r * ax + std::fabs(a[i]);
    return r;
}

bool OppositeSigns(double f0, double f1) {
    return (f0 < 0.0 && f1 > 0.0) || (f0 > 0.0 && f1 < 0.0);
}

// The root of p in (x0, x1), where p(x0) and p(x1) have opposite signs and p is monotone.
double Bisect(const double* a, int n, double x0, double x1, double f0) {
    // Enough halvings to cross the whole double range; stops as soon as the bracket cannot shrink.
    for (int i = 0; i < 2200; ++i) {
        const double m = 0.5 * (x0 + x1);
        if (!(m > x0 && m < x1)) break;
        const double fm = Eval(a, n, m);
        if (fm == 0.0) return m;
        if ((fm < 0.0) == (f0 < 0.0)) {
            x0 = m;
            f0 = fm;
        } else {
            x1 = m;
        }
    }
    return 0.5 * (x0 + x1);
}

// Real roots of p (degree n >= 1, a[n] != 0) in the open interval (lo, hi), ascending, into out.
int RootsIn(const double* a, int n, double lo, double hi, double tol, double* out) {
    assert(n >= 1 && n <= kMaxDegree);
    if (n < 1 || n > kMaxDegree) return 0;
    if (n == 1) {
        const double r = -a[0] / a[1];
        if (r > lo && r < hi) {
            out[0] = r;
            return 1;
        }
        return 0;
    }
    double derivative[kMaxDegree];
    for (int i = 1; i <= n; ++i) derivative[i - 1] = i * a[i];
    // lo, the critical points and hi cut (lo, hi) into pieces on each of which p is monotone.
    double points[kMaxDegree + 2];
    const int critical = RootsIn(derivative, n - 1, lo, hi, tol, points + 1);
    points[0] = lo;
    points[critical + 1] = hi;
    bool isRoot[kMaxDegree + 2] = {};
    for (int k = 1; k <= critical; ++k)
        isRoot[k] = std::fabs(Eval(a, n, points[k])) <= tol * EvalScale(a, n, points[k]);

    int count = 0;
    for (int k = 0; k <= critical; ++k) {
        if (isRoot[k]) out[count++] = points[k];
        // A monotone piece that starts or ends at a root holds no other root.
        if (isRoot[k] || isRoot[k + 1]) continue;
        const double f0 = Eval(a, n, points[k]);
        const double f1 = Eval(a, n, points[k + 1]);
        if (OppositeSigns(f0, f1)) out[count++] = Bisect(a, n, points[k], points[k + 1], f0);
    }
    return count;
}

} // namespace

int Ballistics::PositiveRealRoots(const double coeffs[5], double roots[4], double tangentTolerance) {
    for (int i = 0; i <= kMaxDegree; ++i)
        if (!std::isfinite(coeffs[i])) return 0;
    int n = kMaxDegree;
    while (n > 0 && coeffs[n] == 0.0) --n;
    // Roots at t = 0 are not positive: divide them out.
    int zeros = 0;
    while (zeros < n && coeffs[zeros] == 0.0) ++zeros;
    const double* a = coeffs + zeros;
    n -= zeros;
    if (n == 0) return 0;
    // Cauchy's bound: every root has |t| < hi, so p(hi) has the sign of the leading coefficient.
    double bound = 0.0;
    for (int i = 0; i < n; ++i) bound = std::max(bound, std::fabs(a[i] / a[n]));
    const double hi = 1.0 + bound;
    if (!std::isfinite(hi)) return 0;
    return RootsIn(a, n, 0.0, hi, tangentTolerance, roots);
}

int Ballistics::SolveBallisticArc(Vec3 projPos, float projSpeed, Vec3 targetPos, Vec3 targetVelocity,
                                  float gravity, Vec3& s0, Vec3& s1, double* impactTimes) {
    s0 = Vec3{};
    s1 = Vec3{};
    if (impactTimes) impactTimes[0] = impactTimes[1] = 0.0;
    // Differences and products of floats are exact in double.
    const double dx = static_cast<double>(targetPos.x) - projPos.x;
    const double dy = static_cast<double>(targetPos.y) - projPos.y;
    const double dz = static_cast<double>(targetPos.z) - projPos.z;
    const double vx = targetVelocity.x, vy = targetVelocity.y, vz = targetVelocity.z;
    const double g = gravity;
    const double s = projSpeed;

    // |D + V t + G t^2|^2 - s^2 t^2 with G = (0, g/2, 0), by powers of t.
    double c[5];
    c[4] = 0.25 * g * g;
    c[3] = g * vy;
    c[2] = vx * vx + vy * vy + vz * vz + g * dy - s * s;
    c[1] = 2.0 * (dx * vx + dy * vy + dz * vz);
    c[0] = dx * dx + dy * dy + dz * dz;
    // The inputs are single precision, so a sum that cancels to within float rounding of its terms is taken
    // as exactly zero. This is what lowers the degree when, without gravity, the target moves as fast as the
    // projectile (|V| = s up to float rounding): no spurious solution a million seconds away.
    constexpr double kCancellation = 1e-6;
    const double scale2 = vx * vx + vy * vy + vz * vz + std::fabs(g * dy) + s * s;
    const double scale1 = 2.0 * (std::fabs(dx * vx) + std::fabs(dy * vy) + std::fabs(dz * vz));
    if (std::fabs(c[2]) <= kCancellation * scale2) c[2] = 0.0;
    if (std::fabs(c[1]) <= kCancellation * scale1) c[1] = 0.0;

    double times[4];
    const int found = PositiveRealRoots(c, times);
    int count = 0;
    for (int i = 0; i < found && count < 2; ++i) {
        const double t = times[i];
        const double ux = (dx + vx * t) / t;
        const double uy = (dy + vy * t) / t + 0.5 * g * t;
        const double uz = (dz + vz * t) / t;
        if (!(std::isfinite(ux) && std::isfinite(uy) && std::isfinite(uz))) continue;
        const Vec3 u{static_cast<float>(ux), static_cast<float>(uy), static_cast<float>(uz)};
        if (!(std::isfinite(u.x) && std::isfinite(u.y) && std::isfinite(u.z))) continue;
        (count == 0 ? s0 : s1) = u;
        if (impactTimes) impactTimes[count] = t;
        ++count;
    }
    return count;
}

} // namespace engine
