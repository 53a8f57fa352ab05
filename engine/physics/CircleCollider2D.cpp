/*
 * Supplies a circle as a single piece, with its offset as the centre, and passes radius changes
 * through the base's helpers.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ZARBO_COMPONENT(CircleCollider2D);

void CircleCollider2D::SetRadius(float radius) {
    SetShapeData(radius_, radius);
}

void CircleCollider2D::Fields(FieldVisitor& v) {
    Collider2D::Fields(v);
    ShapeField(v, "radius", radius_);
}

void CircleCollider2D::Pieces(std::vector<Piece>& out, std::string& problem) {
    // A NaN radius fails this comparison and is refused as well.
    if (!(radius_ > 0.0f)) {
        problem = "radius must be above 0";
        return;
    }
    out.push_back({Piece::Kind::Circle, {Offset()}, radius_});
}

} // namespace engine
