/*
 * Describes a box to the collider base as one four-cornered polygon, and asks for a rebuild when
 * its size really changes.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ZARBO_COMPONENT(BoxCollider);

void BoxCollider::SetSize(Vec2 size) {
    SetShapeData(size_, size);
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    ShapeField(v, "size", size_);
}

void BoxCollider::Pieces(std::vector<Piece>& out, std::string& problem) {
    // The negated test also refuses NaN, which `<= 0` would let through.
    if (!(size_.x > 0.0f && size_.y > 0.0f)) {
        problem = "size must be above 0 on both axes";
        return;
    }
    const Vec2 h = size_ * 0.5f;
    const Vec2 o = Offset();
    out.push_back({Piece::Kind::Polygon,
                   {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + h, o + Vec2{-h.x, h.y}},
                   0.0f});
}

} // namespace engine
