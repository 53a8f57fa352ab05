/*
 * Shared helpers that project world-space triangles and pictures through the camera into a
 * DrawList, and that box a set of points. Shapes are dropped whole when a corner fails to project;
 * nothing is clipped.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

void Renderer::Fields(FieldVisitor& v) {
    v.Field("sortingOrder", sortingOrder_);
}

void Renderer::DrawWorldTriangle(const CameraProjection& camera, Corner a, Corner b, Corner c,
                                 Blending blending, DrawList& out) {
    Vec2 pa;
    Vec2 pb;
    Vec2 pc;
    if (camera.Project(a.position, pa) && camera.Project(b.position, pb) && camera.Project(c.position, pc))
        out.AddTriangle(pa, pb, pc, a.color, b.color, c.color, blending);
}

void Renderer::DrawWorldPicture(const CameraProjection& camera, const Sprite& art, const Vec3 (&corners)[4],
                                Color color, DrawList& out) {
    static constexpr Vec2 kUv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    DrawVertex v[4];
    for (int i = 0; i < 4; ++i) {
        // Returns before anything is added, so half a picture never appears. Corner colours stay
        // unset here because AddArtTriangle replaces them with the tint.
        if (!camera.Project(corners[i], v[i].position)) return;
        v[i].uv = kUv[i];
    }
    // Both triangles share the diagonal from corner 0 to 2, so corners must run around the
    // outline, starting at the picture's top-left.
    out.AddArtTriangle(art, v[0], v[1], v[2], color);
    out.AddArtTriangle(art, v[0], v[2], v[3], color);
}

AxisBox Renderer::BoxAround(const Vec3* points, size_t count, Vec3 fallback) {
    if (count == 0) return {fallback, {}};
    // Starting from a real point keeps zero out: x values 5 and 7 give 5..7, not 0..7.
    Vec3 lo = points[0];
    Vec3 hi = points[0];
    for (size_t i = 1; i < count; ++i) {
        lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y), std::min(lo.z, points[i].z)};
        hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y), std::max(hi.z, points[i].z)};
    }
    return AxisBox::FromMinMax(lo, hi);
}

} // namespace engine
