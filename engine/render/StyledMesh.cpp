/*
 * Turns a mesh into coloured triangles: first the faces, shaded by height, then a rim along the
 * outline, so that painting in order puts the rim on top. An edge belongs to the outline when
 * exactly one triangle uses it, which Build learns by counting edges while it adds the faces.
 */
#include "engine/render/StyledMesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace engine {

namespace {

using Key = std::tuple<float, float, float>;

Key KeyOf(Vec3 v) {
    return {v.x, v.y, v.z};
}

// An undirected edge by its ends' positions, so meshes that repeat a vertex per triangle still share it.
std::pair<Key, Key> EdgeKey(Vec3 a, Vec3 b) {
    Key ka = KeyOf(a);
    Key kb = KeyOf(b);
    // Neighbouring triangles often run along a shared edge in opposite directions; ordering the
    // ends gives both the same key.
    if (kb < ka) std::swap(ka, kb);
    return {ka, kb};
}

struct Edge {
    Vec3 from, to, opposite;
    int uses = 0;
};

} // namespace

std::vector<Renderer::Corner> StyledMesh::Build(const std::vector<Vec3>& vertices,
                                                const std::vector<int>& triangles, const SurfaceLook& look) {
    auto valid = [&](int i) { return i >= 0 && static_cast<size_t>(i) < vertices.size(); };
    std::vector<Renderer::Corner> out;
    if (vertices.empty()) return out;
    float low = vertices.front().y;
    float high = low;
    for (Vec3 v : vertices) {
        low = std::min(low, v.y);
        high = std::max(high, v.y);
    }
    const float span = high - low;
    auto shade = [&](Vec3 v) {
        return span > 0.0f ? Mix(look.bottom, look.top, (v.y - low) / span) : look.top;
    };

    std::map<std::pair<Key, Key>, Edge> edges;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        // One bad index drops the whole triangle, and its edges are not counted either.
        if (!valid(triangles[i]) || !valid(triangles[i + 1]) || !valid(triangles[i + 2])) continue;
        const Vec3 corner[3] = {vertices[static_cast<size_t>(triangles[i])],
                                vertices[static_cast<size_t>(triangles[i + 1])],
                                vertices[static_cast<size_t>(triangles[i + 2])]};
        for (Vec3 c : corner) out.push_back({c, shade(c)});
        for (int k = 0; k < 3; ++k) {
            Edge& e = edges[EdgeKey(corner[k], corner[(k + 1) % 3])];
            e = {corner[k], corner[(k + 1) % 3], corner[(k + 2) % 3], e.uses + 1};
        }
    }
    if (look.edgeWidth <= 0.0f) return out;

    for (const auto& [key, e] : edges) {
        if (e.uses != 1) continue;
        const Vec2 along = (e.to - e.from).xy();
        const float length = along.Length();
        // An edge running straight along z has no length in x and y, hence no inward direction to
        // divide out.
        if (length <= 0.0f) continue;
        Vec2 inward{-along.y / length, along.x / length};
        const Vec2 towards = (e.opposite - e.from).xy();
        // Turned towards the triangle's third corner, so the winding of the mesh does not matter.
        if (Vec2::Dot(inward, towards) < 0.0f) inward = inward * -1.0f;
        // Never deeper than the triangle behind the edge, so a thin piece is not all rim.
        const float height = Vec2::Dot(inward, towards);
        // With an edge width of 0.25 and a triangle 0.3 high, the rim is 0.15 deep.
        const Vec3 inset(inward * std::min(look.edgeWidth, height * 0.5f));
        const Color c = -inward.y >= kFacingUp ? look.topEdge : look.edge;
        const Vec3 quad[4] = {e.from, e.to, e.to + inset, e.from + inset};
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back({quad[k], c});
    }
    return out;
}

} // namespace engine
