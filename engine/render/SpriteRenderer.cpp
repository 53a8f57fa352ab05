/*
 * Places a sprite in the world by mirroring each of its points about the pivot and then applying
 * the object's world axes. Bounds and Draw share this path, so the box follows what is painted.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/TypeRegistry.h"

#include <array>

namespace engine {

ZARBO_COMPONENT(SpriteRenderer);

void SpriteRenderer::Fields(FieldVisitor& v) {
    v.Field("sprite", sprite_);
    v.Field("color", color_);
    v.Field("flipX", flipX_);
    v.Field("flipY", flipY_);
    Renderer::Fields(v);
}

AxisBox SpriteRenderer::Bounds() const {
    const Transform::Axes& place = GetTransform().WorldAxes();
    if (!sprite_) return {place.origin, {}};
    const Vec2 lo = sprite_->RectMin();
    const Vec2 hi = sprite_->RectMax();
    // All four corners are needed once the object is turned: at 45 degrees, (-1, -1) and (1, 1) of
    // a square both land on x = 0 and would give a box without width.
    const std::array<Vec3, 4> corners{place(Flipped(lo)), place(Flipped({lo.x, hi.y})), place(Flipped(hi)),
                                      place(Flipped({hi.x, lo.y}))};
    return BoxAround(corners.data(), corners.size(), place.origin);
}

void SpriteRenderer::Draw(const CameraProjection& camera, DrawList& out) const {
    if (!sprite_) return;
    const Transform::Axes& place = GetTransform().WorldAxes();
    if (sprite_->IsArt()) {
        const Vec2 lo = sprite_->RectMin();
        const Vec2 hi = sprite_->RectMax();
        // The order follows the picture's own corners, so a flip mirrors the picture.
        const Vec3 corners[4] = {place(Flipped({lo.x, hi.y})), place(Flipped(hi)),
                                 place(Flipped({hi.x, lo.y})), place(Flipped(lo))};
        DrawWorldPicture(camera, *sprite_, corners, color_, out);
        return;
    }
    for (const FlatTriangle& t : sprite_->Triangles()) {
        DrawWorldTriangle(camera, place(Flipped(t.a)), place(Flipped(t.b)), place(Flipped(t.c)),
                          DrawList::Tint(t.color, color_), out);
    }
}

} // namespace engine
