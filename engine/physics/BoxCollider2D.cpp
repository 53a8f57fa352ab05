/*
 * Supplies a box as a single convex polygon and passes size changes through the base's shape-data
 * helpers.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ZARBO_COMPONENT(BoxCollider2D);

void BoxCollider2D::SetSize(Vec2 size) {
    SetShapeData(size_, size);
}

void BoxCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    ShapeField(v, "size", size_);
}

void BoxCollider2D::Pieces(std::vector<Piece>& out, std::string& problem) {
    // NaN fails both comparisons, so it is refused along with zero and negative sizes.
    if (!(size_.x > 0.0f && size_.y > 0.0f)) {
        problem = "size must be above 0 on both axes";
        return;
    }
    // Size (4, 2) gives corners 2 and 1 away from the offset.
    const Vec2 h = size_ * 0.5f;
    const Vec2 o = Offset();
    out.push_back({Piece::Kind::Polygon,
                   {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + h, o + Vec2{-h.x, h.y}},
                   0.0f});
}

} // namespace engine
