/*
 * Makes one edge piece from each pair of consecutive points, shifted by the offset, and passes
 * point changes to the base class's shape helpers.
 */
#include "engine/physics/EdgeCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ZARBO_COMPONENT(EdgeCollider);

void EdgeCollider::SetPoints(std::vector<Vec2> points) {
    SetShapeData(points_, std::move(points));
}

void EdgeCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    ShapeField(v, "points", points_);
}

void EdgeCollider::Pieces(std::vector<Piece>& out, std::string& problem) {
    // A single point has no segment, so only the reason is given.
    if (points_.size() < 2) {
        problem = "points: at least two are needed";
        return;
    }
    const Vec2 o = Offset();
    for (size_t i = 0; i + 1 < points_.size(); ++i)
        out.push_back({Piece::Kind::Edge, {o + points_[i], o + points_[i + 1]}, 0.0f});
}

} // namespace engine
