/*
 * Keeps a collider's outlines and turns them into convex polygon pieces on request. Edits only
 * store points and report the change; the split runs later, in Pieces, and is cached together with
 * any problem it met.
 */
#include "engine/physics/PolygonCollider.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/ConvexDecomposition.h"

#include <cassert>

namespace engine {

ZARBO_COMPONENT(PolygonCollider);

const std::vector<Vec2>& PolygonCollider::Path(int index) const {
    static const std::vector<Vec2> none;
    assert(index >= 0 && index < PathCount());
    // With asserts compiled out, a bad index gives an empty path instead of a read out of bounds.
    if (index < 0 || index >= PathCount()) return none;
    return paths_[static_cast<size_t>(index)];
}

void PolygonCollider::AddPath(std::vector<Vec2> points) {
    paths_.push_back(std::move(points));
    ShapeChanged();
}

void PolygonCollider::SetPath(int index, std::vector<Vec2> points) {
    assert(index >= 0 && index < PathCount());
    if (index < 0 || index >= PathCount()) return;
    SetShapeData(paths_[static_cast<size_t>(index)], std::move(points));
}

void PolygonCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    ShapeField(v, "paths", paths_);
}

void PolygonCollider::Pieces(std::vector<Piece>& out, std::string& problem) {
    // Comparing the points themselves catches edits from every source, loads through Fields
    // included.
    if (splitFrom_ != paths_) {
        splitFrom_ = paths_;
        convex_.clear();
        splitProblem_.clear();
        for (size_t i = 0; i < paths_.size(); ++i) {
            std::string why;
            if (!ConvexDecomposition::Split(paths_[i], convex_, why) && splitProblem_.empty())
                splitProblem_ = "paths." + std::to_string(i) + ": " + why;
        }
    }
    problem = splitProblem_;
    const Vec2 o = Offset();
    for (const auto& piece : convex_) {
        Piece p{Piece::Kind::Polygon, piece, 0.0f};
        // The offset goes onto the copy, so convex_ stays in path coordinates and a new offset
        // needs no new split.
        for (Vec2& corner : p.points) corner += o;
        out.push_back(std::move(p));
    }
}

} // namespace engine
