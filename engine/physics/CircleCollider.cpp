/*
 * Describes a circle to the collider base as one piece, and asks for a rebuild when the radius
 * really changes.
 */
#include "engine/physics/CircleCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ZARBO_COMPONENT(CircleCollider);

void CircleCollider::SetRadius(float radius) {
    SetShapeData(radius_, radius);
}

void CircleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    ShapeField(v, "radius", radius_);
}

void CircleCollider::Pieces(std::vector<Piece>& out, std::string& problem) {
    // Negated so that a NaN radius is refused too.
    if (!(radius_ > 0.0f)) {
        problem = "radius must be above 0";
        return;
    }
    out.push_back({Piece::Kind::Circle, {Offset()}, radius_});
}

} // namespace engine
