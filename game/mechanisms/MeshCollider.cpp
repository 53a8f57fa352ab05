/*
 * The mesh's triangles are reduced to the edges that bound it, the edges are chained into closed
 * or broken paths, and each path is handed to a new polygon collider. OutlineEdges finds the
 * edges, Outline chains them by vertex index, and BeforeFirstFrame applies the result to the
 * object.
 */
#include "game/mechanisms/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/MeshShape.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace game {

ZARBO_COMPONENT(MeshCollider);

namespace {

struct Edge {
    int from;
    int to;
};

// The edges of one triangle only, directed as that triangle has them, in the order they were first met.
std::vector<Edge> OutlineEdges(const std::vector<int>& triangles, int vertexCount) {
    std::vector<Edge> edges;
    std::vector<bool> shared;
    std::map<std::pair<int, int>, size_t> byKey;
    const auto inRange = [vertexCount](int i) { return i >= 0 && i < vertexCount; };
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int v[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
        // A skipped triangle adds no edges, so a side it shares with one neighbour counts as
        // outline.
        if (!inRange(v[0]) || !inRange(v[1]) || !inRange(v[2])) continue;
        for (int k = 0; k < 3; ++k) {
            const Edge edge{v[k], v[(k + 1) % 3]};
            // The smaller index goes first, so both directions of an edge give the same key.
            const std::pair<int, int> key = std::minmax(edge.from, edge.to);
            auto [it, added] = byKey.try_emplace(key, edges.size());
            if (added) {
                edges.push_back(edge);
                shared.push_back(false);
            } else {
                // An inner edge; a third triangle on it records it afresh.
                shared[it->second] = true;
                byKey.erase(it);
            }
        }
    }
    std::vector<Edge> outline;
    for (size_t i = 0; i < edges.size(); ++i)
        if (!shared[i]) outline.push_back(edges[i]);
    return outline;
}

} // namespace

std::vector<MeshCollider::Path> MeshCollider::Outline(const std::vector<engine::Vec3>& vertices,
                                                      const std::vector<int>& triangles) {
    // The first edge from a vertex wins.
    std::unordered_map<int, int> successor;
    // Keeping one successor per vertex means that where outlines touch at a vertex, the later edge
    // from it is not followed.
    for (const Edge& edge : OutlineEdges(triangles, static_cast<int>(vertices.size())))
        successor.try_emplace(edge.from, edge.to);

    std::vector<Path> paths;
    // Every outline starts above the highest vertex of the one before, so the tracing ends.
    for (int start = 0, highest = 0; successor.contains(start); start = highest + 1) {
        Path path;
        std::unordered_set<int> visited;
        highest = std::max(highest, start);
        for (int at = start; visited.insert(at).second;) {
            // No range check is needed, as both ends of each edge come from triangles that passed
            // one.
            path.push_back(vertices[at].xy());
            highest = std::max(highest, at);
            auto next = successor.find(at);
            if (next == successor.end()) break;
            at = next->second;
        }
        if (path.size() >= 3) paths.push_back(std::move(path));
    }
    return paths;
}

void MeshCollider::BeforeFirstFrame() {
    const auto* mesh = Find<engine::MeshShape>();
    if (Find<engine::PolygonCollider>() || !mesh) return;
    const std::vector<Path> paths = Outline(mesh->Vertices(), mesh->Triangles());
    // Added even when no path was traced, in which case the collider stays empty and the log says
    // so.
    auto* collider = Owner().AddComponent<engine::PolygonCollider>();
    if (!collider) return;
    for (const Path& path : paths) collider->AddPath(path);
    if (paths.empty())
        engine::Log::Write("QK", "MeshCollider on " + Owner().Path() +
                                     ": no outline traced from vertex 0; the collider has no paths");
}

} // namespace game
