#pragma once
// Gives an object with a flat triangle mesh (MeshShape) a polygon collider that follows the mesh's
// outline, before the first frame; an object that has a polygon collider already keeps it.
//
// The outline is the edges that only one triangle has. Outlines are traced from vertex 0, each from the
// vertex after the highest one the previous outline met, so each closed outline is expected to be a block
// of vertex indices following the one before. A trace ends at a vertex with no outline edge from it or
// one already in the path; paths of fewer than 3 points are dropped.

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include <vector>

namespace game {

class MeshCollider final : public engine::Component {
public:
    using Path = std::vector<engine::Vec2>;

    void BeforeFirstFrame() override;

    // The collider paths of a mesh; triangles with an index out of range, and a last incomplete one,
    // are left out.
    static std::vector<Path> Outline(const std::vector<engine::Vec3>& vertices,
                                     const std::vector<int>& triangles);
};

} // namespace game
