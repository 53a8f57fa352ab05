#pragma once
// A level piece's mesh as its surface look draws it, worked out once in the piece's own frame: the
// triangles shaded from the look's top colour at the piece's highest point to its bottom colour at the
// lowest, and a rim of the look's width inside the outline (the edges that only one triangle has),
// in the top-edge colour where the outline faces up and the edge colour elsewhere.

#include "engine/render/Renderer.h"
#include "engine/render/SceneLook.h"

#include <vector>

namespace engine {

class StyledMesh {
public:
    // Three corners a triangle, fill first, then the rim; triangles with an index out of range are left
    // out (the mesh reports those itself).
    static std::vector<Renderer::Corner> Build(const std::vector<Vec3>& vertices,
                                               const std::vector<int>& triangles, const SurfaceLook& look);

    // Outlines within this angle of straight up count as facing up (cosine).
    static constexpr float kFacingUp = 0.5f;
};

} // namespace engine
