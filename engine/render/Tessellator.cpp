/*
 * Breaks shapes into counter-clockwise triangles (y up) and appends them to the caller's list,
 * leaving what is already there. Polygon tidies the outline into a ring and clips ears from it,
 * Disc builds a fan, and Stroke lays two triangles per segment and calls Disc for the joints.
 */
#include "engine/render/Tessellator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTwoPi = 6.283185307179586f;

// Twice the signed area of triangle oab, positive when it runs counter-clockwise: (0,0), (1,0),
// (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside or on the edges of the counter-clockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}
} // namespace

bool Tessellator::Polygon(const std::vector<Vec2>& outline, Color color, std::vector<FlatTriangle>& out) {
    std::vector<Vec2> ring;
    for (Vec2 p : outline)
        if (ring.empty() || !(p == ring.back())) ring.push_back(p);
    // An outline closed by repeating its first point, such as A B C A, loses the repeat.
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    if (ring.size() < 3) return false;

    float area = 0.0f;
    float extent = 0.0f;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vec2 a = ring[i];
        const Vec2 b = ring[(i + 1) % ring.size()];
        area += a.x * b.y - b.x * a.y;
        extent = std::max({extent, std::fabs(a.x), std::fabs(a.y)});
    }
    // The tolerance is compared with areas, so it grows with the square of the largest coordinate:
    // 10 gives 1e-5. The floor keeps it above zero.
    const float eps = 1e-7f * std::max(extent * extent, 1e-12f);
    if (std::fabs(area) <= eps) return false;
    // The ear test and InTriangle both rely on counter-clockwise order.
    if (area < 0.0f) std::reverse(ring.begin(), ring.end());

    // Ear clipping: cut off a convex corner that holds no other vertex, until a triangle is left.
    std::vector<FlatTriangle> ears;
    // Corners refused in a row; any removal resets it, since the neighbours then have new corners
    // to try.
    size_t stalled = 0;
    size_t i = 0;
    while (ring.size() > 3) {
        if (stalled > ring.size()) return false; // no ear anywhere: the outline crosses itself
        const size_t n = ring.size();
        const Vec2 a = ring[(i + n - 1) % n];
        const Vec2 b = ring[i % n];
        const Vec2 c = ring[(i + 1) % n];
        const float turn = Cross(a, b, c);
        bool ear = turn > eps;
        for (size_t k = 0; ear && k < n; ++k) {
            const Vec2 p = ring[k];
            // Compared by position, so another vertex at the same place as a corner does not block
            // the ear.
            if (p == a || p == b || p == c) continue;
            ear = !InTriangle(p, a, b, c);
        }
        // A corner that is straight within eps is dropped without a triangle, so points along an
        // edge cannot stall the loop.
        if (ear || std::fabs(turn) <= eps) {
            if (ear) ears.push_back({a, b, c, color});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
            stalled = 0;
        } else {
            ++i;
            ++stalled;
        }
        i %= ring.size();
    }
    if (Cross(ring[0], ring[1], ring[2]) > eps) ears.push_back({ring[0], ring[1], ring[2], color});
    // Added only now, so a failure part way leaves `out` untouched.
    out.insert(out.end(), ears.begin(), ears.end());
    return true;
}

int Tessellator::CircleSegments(float radius) {
    // Radius 1 gives 40 segments; from 4.5 upwards it stays at 96.
    return std::clamp(static_cast<int>(std::ceil(24.0f + 16.0f * radius)), 24, 96);
}

void Tessellator::Disc(Vec2 centre, float radius, Color color, std::vector<FlatTriangle>& out) {
    // Written as a negation so that NaN is refused too.
    if (!(radius > 0.0f)) return;
    const int segments = CircleSegments(radius);
    Vec2 previous = centre + Vec2{radius, 0.0f};
    for (int s = 1; s <= segments; ++s) {
        const float angle = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
        const Vec2 next = centre + Vec2{radius * std::cos(angle), radius * std::sin(angle)};
        out.push_back({centre, previous, next, color});
        previous = next;
    }
}

void Tessellator::Stroke(const std::vector<Vec2>& points, float width, bool closed, Color color,
                         std::vector<FlatTriangle>& out) {
    if (!(width > 0.0f) || points.size() < 2) return;
    const float half = width * 0.5f;
    const size_t segments = closed ? points.size() : points.size() - 1;
    for (size_t s = 0; s < segments; ++s) {
        const Vec2 a = points[s];
        const Vec2 b = points[(s + 1) % points.size()];
        const Vec2 along = (b - a).Normalized();
        if (along == Vec2{}) continue;
        const Vec2 side{-along.y * half, along.x * half};
        out.push_back({a - side, b - side, b + side, color});
        out.push_back({a - side, b + side, a + side, color});
    }
    // Round joints fill the wedges between segments.
    const size_t first = closed ? 0 : 1;
    // An open line of four points gets discs at points 1 and 2 only, so its ends stay flat.
    const size_t last = closed ? points.size() : points.size() - 1;
    for (size_t j = first; j < last; ++j) Disc(points[j], half, color, out);
}

} // namespace engine
