/*
 * Turns a closed outline into convex pieces in stages that each rely on the one before. Split
 * cleans the points, refuses an outline that meets itself, makes the winding counter-clockwise,
 * cuts ears into triangles and then joins triangles across shared edges. Between the stages a
 * piece is a list of indices into the cleaned points, so two neighbours hold the same index pair
 * in opposite order. Tests for straight, convex and inside all go through Turn and share its
 * tolerance.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

// Points closer than this are one point; turns flatter than this (relative) are straight.
constexpr float kWeld = 1e-4f;
// Turn compares the cross product with the product of the edge lengths, so this bounds the sine of
// the turn and does not depend on the size of the shape.
constexpr float kFlat = 1e-5f;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// >0 left turn, <0 right turn, 0 straight (within kFlat of the edge lengths).
int Turn(Vec2 a, Vec2 b, Vec2 c) {
    // For (0,0), (1,0), (1,1) the edges are (1,0) and (0,1), the cross product is 1 and the turn
    // is left. An edge of zero length gives 0, and so does a path that doubles straight back.
    const Vec2 u = b - a;
    const Vec2 v = c - b;
    const float cross = Cross(u, v);
    const float scale = u.Length() * v.Length();
    if (std::fabs(cross) <= kFlat * scale) return 0;
    return cross > 0 ? 1 : -1;
}

std::vector<Vec2> Clean(const std::vector<Vec2>& path) {
    std::vector<Vec2> pts;
    for (Vec2 p : path)
        if (pts.empty() || Vec2::Distance(pts.back(), p) > kWeld) pts.push_back(p);
    while (pts.size() > 1 && Vec2::Distance(pts.front(), pts.back()) <= kWeld) pts.pop_back();
    // Drop straight corners until none is left.
    bool changed = true;
    // Removing a corner changes the turn at both its neighbours, so passes repeat until one
    // removes nothing. Fewer than three points may remain, which Split refuses.
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const size_t n = pts.size();
            if (Turn(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n]) == 0) {
                // The next point slides into slot i and is skipped by ++i; the further pass that
                // `changed` forces looks at it.
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    return pts;
}

// Positive for counter-clockwise points: the unit square from (0,0) by way of (1,0) sums to 2 and
// gives 1.
float SignedArea(const std::vector<Vec2>& pts) {
    float area = 0.0f;
    for (size_t i = 0, n = pts.size(); i < n; ++i) area += Cross(pts[i], pts[(i + 1) % n]);
    return area * 0.5f;
}

// Inside or on the boundary of the counter-clockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // A point equal to a corner makes an edge of zero length, whose turn is 0, so it counts as
    // inside.
    return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}

bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const int abc = Turn(a, b, c);
    const int abd = Turn(a, b, d);
    const int cda = Turn(c, d, a);
    const int cdb = Turn(c, d, b);
    // A true crossing has the ends of each segment strictly on opposite sides of the other, which
    // makes both products -1.
    if (abc * abd < 0 && cda * cdb < 0) return true;
    // Touching: an end lying on the other segment.
    auto on = [](Vec2 p, Vec2 q, Vec2 r) {
        // A zero turn holds along the whole infinite line, so the box test limits it to the
        // segment itself.
        return Turn(p, q, r) == 0 && std::fmin(p.x, q.x) - kWeld <= r.x &&
               r.x <= std::fmax(p.x, q.x) + kWeld && std::fmin(p.y, q.y) - kWeld <= r.y &&
               r.y <= std::fmax(p.y, q.y) + kWeld;
    };
    return on(a, b, c) || on(a, b, d) || on(c, d, a) || on(c, d, b);
}

// Tests each pair of edges that share no corner; neighbours always meet at theirs, hence j starts
// at i + 2. The cost grows with the square of the corner count.
bool CrossesItself(const std::vector<Vec2>& pts) {
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // neighbours through the closing edge
            if (SegmentsMeet(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) return true;
        }
    return false;
}

using Piece = std::vector<int>;

// Ears of the counter-clockwise simple polygon; false when rounding leaves no ear to cut.
bool ClipEars(const std::vector<Vec2>& pts, std::vector<Piece>& triangles) {
    // The ring holds the corners not yet cut off, in outline order. Each ear removes one, so five
    // corners give two ears and a last triangle.
    std::vector<int> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    while (ring.size() > 3) {
        const size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const int a = ring[(i + n - 1) % n];
            const int b = ring[i];
            const int c = ring[(i + 1) % n];
            // Only a left turn can be an ear; at a reflex corner the triangle would lie outside
            // the polygon.
            if (Turn(pts[a], pts[b], pts[c]) <= 0) continue;
            bool blocked = false;
            for (int v : ring) {
                if (v == a || v == b || v == c) continue;
                // A corner on the triangle's boundary blocks too, so no cut runs through another
                // corner.
                if (InTriangle(pts[v], pts[a], pts[b], pts[c])) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            triangles.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return false;
    }
    // A flat last triangle has no area and is left out, which still counts as success.
    if (Turn(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 0) triangles.push_back(ring);
    return true;
}

// The union of p (holding edge a->b) and q (holding b->a), or empty when it is not convex or too big.
Piece Merge(const std::vector<Vec2>& pts, const Piece& p, const Piece& q, int a, int b) {
    auto rotateTo = [](const Piece& piece, int first) {
        Piece out(piece);
        std::rotate(out.begin(), std::find(out.begin(), out.end(), first), out.end());
        return out;
    };
    // With p = {0,1,2}, q = {0,2,3} and the shared edge 2->0, pr is {0,1,2} and qr is {2,3,0}.
    // Leaving out both ends of qr gives {0,1,2,3}.
    const Piece pr = rotateTo(p, b); // b ... a
    const Piece qr = rotateTo(q, a); // a ... b
    Piece merged(pr);
    merged.insert(merged.end(), qr.begin() + 1, qr.end() - 1);
    int corners = 0;
    const size_t n = merged.size();
    for (size_t i = 0; i < n; ++i) {
        const int turn = Turn(pts[merged[(i + n - 1) % n]], pts[merged[i]], pts[merged[(i + 1) % n]]);
        if (turn < 0) return {};
        // Straight corners stay in the piece but do not count towards the limit. Their indices are
        // needed to find neighbours across those edges later.
        if (turn > 0) ++corners;
    }
    if (corners > ConvexDecomposition::kMaxVertices) return {};
    return merged;
}

// Greedy merging of neighbouring pieces across their shared edges.
void MergePieces(const std::vector<Vec2>& pts, std::vector<Piece>& pieces) {
    // Maps each directed edge to the piece holding it, so the neighbour across a->b is the owner
    // of b->a. An edge with no reverse entry lies on the outline.
    std::map<std::pair<int, int>, size_t> owner;
    auto claim = [&](size_t id) {
        const Piece& piece = pieces[id];
        for (size_t i = 0; i < piece.size(); ++i) owner[{piece[i], piece[(i + 1) % piece.size()]}] = id;
    };
    for (size_t id = 0; id < pieces.size(); ++id) claim(id);
    std::vector<bool> alive(pieces.size(), true);
    for (size_t id = 0; id < pieces.size(); ++id) {
        bool merged = true;
        while (merged && alive[id]) {
            merged = false;
            const Piece piece = pieces[id];
            for (size_t i = 0; i < piece.size() && !merged; ++i) {
                const int a = piece[i];
                const int b = piece[(i + 1) % piece.size()];
                auto it = owner.find({b, a});
                if (it == owner.end() || it->second == id || !alive[it->second]) continue;
                const size_t other = it->second;
                Piece joined = Merge(pts, piece, pieces[other], a, b);
                if (joined.empty()) continue;
                owner.erase({a, b});
                owner.erase({b, a});
                alive[other] = false;
                pieces[id] = std::move(joined);
                // Also hands the edges taken over from the other piece to this one, so later
                // lookups do not land on a dead piece.
                claim(id);
                merged = true;
            }
        }
    }
    std::vector<Piece> kept;
    for (size_t id = 0; id < pieces.size(); ++id)
        if (alive[id]) kept.push_back(std::move(pieces[id]));
    pieces = std::move(kept);
}

} // namespace

bool ConvexDecomposition::Split(const std::vector<Vec2>& path, std::vector<std::vector<Vec2>>& out,
                                std::string& problem) {
    std::vector<Vec2> pts = Clean(path);
    if (pts.size() < 3) {
        problem = "fewer than three corners";
        return false;
    }
    if (CrossesItself(pts)) {
        problem = "the path crosses itself";
        return false;
    }
    // ClipEars takes a left turn as convex, which is only right for counter-clockwise points.
    if (SignedArea(pts) < 0.0f) std::reverse(pts.begin(), pts.end());

    std::vector<Piece> pieces;
    const bool clipped = ClipEars(pts, pieces);
    if (!clipped) problem = "the path is too thin to split";
    MergePieces(pts, pieces);

    for (const Piece& piece : pieces) {
        std::vector<Vec2> corners;
        const size_t n = piece.size();
        for (size_t i = 0; i < n; ++i)
            if (Turn(pts[piece[(i + n - 1) % n]], pts[piece[i]], pts[piece[(i + 1) % n]]) != 0)
                corners.push_back(pts[piece[i]]);
        // Pieces are appended; what the caller already had in `out` stays.
        out.push_back(std::move(corners));
    }
    return clipped;
}

} // namespace engine
